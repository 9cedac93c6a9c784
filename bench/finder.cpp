// The image font finder against pictures of the corpus's fonts drawn by
// other renderers than ours (ImageMagick and Pango/cairo, alternately), in
// kinds that follow the pictures people have:
//
//   clean       dark ink on white, as rendered
//   mild        blur σ 0.3–0.5, slight noise, rotation ≤ 2°, JPEG q 90–95
//   moderate    width ×0.85–1.15, perspective corners ≤ 5 % of the line
//               height, rotation ≤ 5°, blur σ 0.6–1.2, noise, JPEG q 50–80,
//               low-contrast coloured grounds (a quarter light on dark)
//   severe      as moderate, the text shrunk to an x-height of 8–12 px and
//               back, uneven light, a textured ground, JPEG q 25–45
//   tight       one word cut tight around its ink, 24–40 px, JPEG q 90
//   screenshot  a 5000-pixel-wide screenshot holding the line and a caption
//   stretched   clean, width ×0.85 or ×1.15 (an oblique photo's squeeze)
//   superfamily clean Regular pictures of families that have a Condensed
//               or Narrow sibling in the library, and of those siblings
//
// Each picture shows one face drawn at random from every weight and italic
// of its family (Thin Italic as often as Regular), with a text drawn in
// turn from specimen lines, short words and all-caps signs. It is searched
// in a library of 1000 faces (LIBRARY) of the corpus: whole families in a fixed
// shuffled order after the look-alike families (Inter beside Inter Tight,
// Roboto beside Roboto Flex and Condensed, ...), every query family in it.
// A search is right at top-k when a face of the query's family is among its
// first k results; "face" counts the searches whose first result is the
// very face that drew the picture.
//
// Beside all queries, the figures are given for the queries whose text was
// read right (character error rate ≤ 0.05), and every figure separately for
// the families the embedding network was never trained on (the SHA-1 rule
// of its training: the first hex digit of the SHA-1 of the lower-cased
// family name is 0–3) and for the others. A search that misses at top-1 is
// put down to the coarse pre-selection when no face of the query's family
// reached the fine pass, else to the fine pass's scores.
//
// Web queries: clean, moderate and screenshot pictures of corpus families
// that the shipped Google Fonts catalog ("webdizin") lists and the library
// does not hold, each in a face drawn from every weight and italic of its
// family as the library queries are, searched with the web step on (as many
// web families as the page shows). Such a search is right at top-k when a web family of the query's
// name (letter case aside) is among its first k web families. The character
// error rate is the edit distance between the recognised and the drawn text
// over the drawn text's length, 1 for a picture in which no text was found.
//
// The search times are those of BuFont::ara from the decoded picture
// (recognition included) in this process, split into its parts, and of
// whole `glifora-cli find` processes over the same library stored as an
// index: the first in a fresh home (nothing cached), then later ones there.
//
// Usage: bench_finder [FAMILIES] [CLI_RUNS] [KEEP] [KINDS] [WEB_FAMILIES] [LIBRARY] [SEED]
// (defaults 60, 8, -, all, 24, 1000 library faces and 11; the pictures are copied into the folder KEEP when
// it is not "-"; KINDS, a comma-separated list of kind names and "web", keeps
// only those kinds). The catalogs are read from the program's resource
// folder (build the glifora_catalog_files target, or set GLIFORA_RESOURCES).
// Searches that miss at top-1 are listed on stderr.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <openssl/sha.h>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "bench/measure.hpp"
#include "finder/bufont.hpp"
#include "webcatalog/web_dizin.hpp"
#include "library/kayitlar.hpp"
#include "library/kutuphane.hpp"
#include "platform/resources.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;
namespace fs = std::filesystem;

constexpr std::size_t kDefaultLibrary = 1000;
constexpr int kDefaultFamilies = 60;
constexpr int kDefaultCliRuns = 8;
constexpr int kDefaultWebFamilies = 24;
constexpr std::int64_t kTop = 5;
constexpr std::int64_t kWebTop = 15;  // as many web families as the page asks for
constexpr int kPointSize = 56;
// Two faces' drawings of a text count as the same when they differ by at most
// this much (see drawingDifference).
constexpr double kSameDrawing = 0.05;
// The corpus's fonts put an x-height of about half the size.
constexpr double kXHeightShare = 0.5;

// Specimen lines, short words and all-caps signs, by turns.
const std::vector<std::string> kTexts = {
    "Sphinx of black quartz, judge my vow", "Hamburgefonts", "SALE",
    "The quick brown fox jumps over",       "Happy birthday", "EXIT ONLY",
    "Pack my box with five dozen jugs",     "Book fair",      "OPEN 24 HOURS",
    "Kalem ve defter masada",               "Glyph",          "GRAND OPENING"};

// Families that users' pictures are easily taken for one another; the
// library holds them all where the corpus has them.
const std::vector<std::string> kLookAlikes = {
    "Inter",     "Inter Tight",        "Plus Jakarta Sans", "Roboto",         "Roboto Flex",
    "Roboto Condensed", "Open Sans",   "Noto Sans",         "Cormorant",      "Cormorant Garamond",
    "Source Serif 4",   "Source Serif Pro", "Montserrat",   "Montserrat Alternates"};

enum class Kind { clean, mild, moderate, severe, tight, screenshot, stretched, superfamily };
const char* const kKindNames[] = {"clean", "mild",       "moderate",  "severe",
                                  "tight", "screenshot", "stretched", "superfamily"};
constexpr int kKinds = 8;

// The family's regular face: a file named Regular or 400, else its first.
fs::path regularFile(const Family& f) {
  for (const char* mark : {"Regular", "400"}) {
    for (const fs::path& p : f.files) {
      const std::string name = p.filename().string();
      if (name.find(mark) != std::string::npos && name.find("Italic") == std::string::npos) {
        return p;
      }
    }
  }
  return f.files.front();
}

// Families whose name is another family's name with Condensed, Semi
// Condensed or Narrow added: (regular, narrow) index pairs.
std::vector<std::pair<std::size_t, std::size_t>> superfamilies(const std::vector<Family>& fams) {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t n = 0; n < fams.size(); ++n) {
    for (const char* mark : {" Semi Condensed", " Condensed", " Narrow"}) {
      const std::size_t at = fams[n].name.find(mark);
      if (at == std::string::npos || at + std::string(mark).size() != fams[n].name.size()) continue;
      const std::string base = fams[n].name.substr(0, at);
      for (std::size_t r = 0; r < fams.size(); ++r) {
        if (fams[r].name == base) pairs.emplace_back(r, n);
      }
      break;
    }
  }
  return pairs;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t i = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
  return values[i];
}

// Levenshtein distance over code points.
std::size_t editDistance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = up;
    }
  }
  return row[b.size()];
}

std::u32string codePoints(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t v = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) v = (v << 6) | (s[i + k] & 0x3F);
    out.push_back(v);
    i += std::size_t(n);
  }
  return out;
}

std::string colour(int r, int g, int b) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", std::clamp(r, 0, 255), std::clamp(g, 0, 255),
                std::clamp(b, 0, 255));
  return text;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

struct Query {
  std::size_t family = 0;
  fs::path file;           // the face that draws the picture
  std::string familyName;  // the name its file gives, which Pango finds it by
  Kind kind = Kind::clean;
  bool pango = false;
  bool web = false;  // a family outside the library, looked for in the catalogs
  std::string text, ink = "#000000", ground = "#ffffff";
  int pointSize = kPointSize;
  fs::path clean, picture;
  std::vector<std::string> degrade;  // ImageMagick operators from `clean` to `picture`
};

// The degradation of one picture, drawn at random within its kind's ranges.
void plan(Query& q, std::mt19937& random) {
  auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
  auto& d = q.degrade;
  const double lineHeight = 1.2 * q.pointSize;
  auto geometry = [&](bool strong) {
    if (strong) {
      d.insert(d.end(), {"-resize", number(100 * uniform(0.85, 1.15)) + "%x100%!"});
      // Perspective: each corner moved up or down by up to 5 % of the line height.
      const double m = 0.05 * lineHeight;
      std::string points = "0,0 0," + number(uniform(-m, m));
      points += "  %[fx:w-1],0 %[fx:w-1]," + number(uniform(-m, m));
      points += "  0,%[fx:h-1] 0,%[fx:h-1+" + number(uniform(-m, m)) + "]";
      points += "  %[fx:w-1],%[fx:h-1] %[fx:w-1],%[fx:h-1+" + number(uniform(-m, m)) + "]";
      d.insert(d.end(), {"-virtual-pixel", "edge", "-distort", "Perspective", points});
    }
    const double turn = strong ? uniform(-5, 5) : uniform(-2, 2);
    d.insert(d.end(), {"-background", q.ground, "-rotate", number(turn), "+repage"});
  };
  auto noise = [&](double a, double b) {
    d.insert(d.end(), {"-seed", std::to_string(random() % 100000), "-attenuate",
                       number(uniform(a, b)), "+noise", "Gaussian"});
  };
  auto lowContrast = [&] {
    const double hue = uniform(0, 6.283);
    auto tint = [&](double level, double amount) {
      return colour(int(level + amount * std::cos(hue)), int(level + amount * std::cos(hue + 2.1)),
                    int(level + amount * std::cos(hue + 4.2)));
    };
    const std::string light = tint(uniform(185, 215), 30), dark = tint(uniform(55, 85), 25);
    const bool inverted = random() % 4 == 0;
    q.ground = inverted ? dark : light;
    q.ink = inverted ? light : dark;
  };
  switch (q.kind) {
    case Kind::clean:
    case Kind::superfamily:
    case Kind::screenshot:
      break;
    case Kind::mild:
      geometry(false);
      d.insert(d.end(), {"-blur", "0x" + number(uniform(0.3, 0.5))});
      noise(0.1, 0.25);
      d.insert(d.end(), {"-quality", std::to_string(90 + int(random() % 6))});
      break;
    case Kind::moderate:
      lowContrast();
      geometry(true);
      d.insert(d.end(), {"-blur", "0x" + number(uniform(0.6, 1.2))});
      noise(0.3, 0.6);
      d.insert(d.end(), {"-quality", std::to_string(50 + int(random() % 31))});
      break;
    case Kind::severe: {
      lowContrast();
      geometry(true);
      const double shrink = uniform(8, 12) / (kXHeightShare * q.pointSize);
      d.insert(d.end(), {"-resize", number(100 * shrink) + "%", "-resize",
                         number(100 / shrink) + "%"});
      d.insert(d.end(), {"-blur", "0x" + number(uniform(0.6, 1.2))});
      // Uneven light: a gradient from full light to about half across the picture.
      const double dim = uniform(45, 65);
      d.insert(d.end(), {"(", "+clone", "-sparse-color", "Barycentric",
                         "0,0 gray(100%) %[fx:w-1],%[fx:h-1] gray(" + number(dim) + "%)", ")",
                         "-compose", "Multiply", "-composite"});
      // Textured ground: smooth multiplicative noise.
      d.insert(d.end(), {"(", "+clone", "-fill", "white", "-colorize", "100", "-seed",
                         std::to_string(random() % 100000), "-attenuate", "3", "+noise",
                         "Multiplicative", "-blur", "0x3", ")", "-compose", "Multiply",
                         "-composite"});
      noise(0.3, 0.6);
      d.insert(d.end(), {"-quality", std::to_string(25 + int(random() % 21))});
      break;
    }
    case Kind::tight:
      q.pointSize = 24 + int(random() % 17);
      q.text = q.text.substr(0, q.text.find(' '));
      d.insert(d.end(), {"-trim", "+repage"});
      noise(0.1, 0.2);
      d.insert(d.end(), {"-quality", "90"});
      break;
    case Kind::stretched:
      d.insert(d.end(), {"-resize", std::string(random() % 2 ? "85" : "115") + "%x100%!"});
      break;
  }
}

std::vector<std::string> renderCommand(const Query& q, const fs::path& fontsConf) {
  const fs::path& fontFile = q.file;
  const std::string& familyName = q.familyName;
  const std::string border = std::to_string(q.pointSize / 2);
  if (q.pango) {
    return {"env",          "FONTCONFIG_FILE=" + fontsConf.string(),
            "pango-view",   "-q",
            "--pixels",     "--font=" + familyName + " " + std::to_string(q.pointSize),
            "--background=" + q.ground, "--foreground=" + q.ink,
            "--margin=" + border, "-t", q.text, "-o", q.clean.string()};
  }
  return {"convert",      "-font",       fontFile.string(), "-background", q.ground,
          "-fill",        q.ink,         "-pointsize",      std::to_string(q.pointSize),
          "label:" + q.text, "-bordercolor", q.ground,      "-border",     border,
          q.clean.string()};
}

std::vector<std::string> degradeCommand(const Query& q, std::mt19937& random) {
  if (q.kind == Kind::screenshot) {
    const int x = 200 + int(random() % 3000), y = 300 + int(random() % 800);
    return {"convert", "-size", "5000x1800", "xc:white", q.clean.string(), "-geometry",
            "+" + std::to_string(x) + "+" + std::to_string(y), "-composite", "-fill", "#404040",
            "-pointsize", "20", "-annotate", "+" + std::to_string(x) + "+" + std::to_string(y + 160),
            "Caption under the picture, in the interface's small type", q.picture.string()};
  }
  std::vector<std::string> c = {"convert", q.clean.string()};
  c.insert(c.end(), q.degrade.begin(), q.degrade.end());
  c.push_back(q.picture.string());
  return c;
}

// A fontconfig setup that knows only the one face file, so Pango can draw
// nothing but that face, whatever style it asks for.
fs::path fontsConfFor(const fs::path& file, const fs::path& folder) {
  const fs::path dir = folder / "fc" / file.stem();
  fs::create_directories(dir);
  std::error_code ec;
  fs::create_symlink(file, dir / file.filename(), ec);
  const fs::path conf = dir / "fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">"
                         "<fontconfig><dir>"
                      << dir.string() << "</dir><cachedir>" << (folder / "fc" / "cache").string()
                      << "</cachedir></fontconfig>\n";
  return conf;
}

// How far two drawings of a text differ, laid on each other at their ink
// boxes' corners: their ink pixels with no ink of the other within a pixel
// (so that a shift of a pixel costs nothing) over their outline pixels, so
// that heavy and light faces compare alike; 1 when the boxes differ in width
// or height by more than 3 %.
double drawingDifference(const BuFont::Cizim& a, const BuFont::Cizim& b) {
  const std::optional<BuFont::Kutu> ka = BuFont::kutu(a.g), kb = BuFont::kutu(b.g);
  if (!ka || !kb) return 1;
  auto near = [](std::int64_t x, std::int64_t y) {
    return std::abs(x - y) <= std::max<std::int64_t>(1, std::max(x, y) * 3 / 100);
  };
  if (!near(ka->w, kb->w) || !near(ka->h, kb->h)) return 1;
  auto ink = [](const BuFont::Gri& g, const BuFont::Kutu& k, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < k.w && y < k.h && g.p[std::size_t((k.y + y) * g.w + k.x + x)] < 128;
  };
  std::int64_t alone = 0, outline = 0;
  for (const auto& [g, k, og, ok] : {std::tuple{&a.g, *ka, &b.g, *kb}, std::tuple{&b.g, *kb, &a.g, *ka}}) {
    for (std::int64_t y = 0; y < k.h; ++y) {
      for (std::int64_t x = 0; x < k.w; ++x) {
        if (!ink(*g, k, x, y)) continue;
        outline += !ink(*g, k, x - 1, y) || !ink(*g, k, x + 1, y) || !ink(*g, k, x, y - 1) ||
                   !ink(*g, k, x, y + 1);
        bool close = false;
        for (std::int64_t dy = -1; dy <= 1 && !close; ++dy) {
          for (std::int64_t dx = -1; dx <= 1 && !close; ++dx) close = ink(*og, ok, x + dx, y + dy);
        }
        alone += !close;
      }
    }
  }
  return outline > 0 ? std::min(1.0, double(alone) / double(outline)) : 1;
}

struct Outcome {
  bool found = false, top1 = false, top5 = false, siblingFirst = false;
  bool faceFirst = false;  // the very face that drew the picture came first
  bool inFine = false;     // a face of the query's family reached the fine pass
  // The first result's family holds a face that draws the text as the
  // query's face does (one family carrying another's Latin letters): no
  // comparison of shapes can tell the two apart.
  bool sameDrawing = false;
  BuFont::Iz iz;
  double cer = 1, seconds = 0;
  double cpuSeconds = 0;  // processor time of the search, all threads
  double webSeconds = -1;  // the web step's share of `seconds`; -1 without one
};

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The embedding training's hold-out: the first hex digit of the SHA-1 of
// the lower-cased family name is 0, 1, 2 or 3.
bool heldOut(const std::string& family) {
  const std::string name = lowered(family);
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(name.data()), name.size(), digest);
  return (digest[0] >> 4) <= 3;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<fs::path> corpus = findCorpus("bench_finder");
  if (!corpus) return 1;
  // Embedding prototypes go to a throw-away cache unless FONTAG_ONBELLEK
  // names one, so each run prepares the library afresh and the user's
  // cache stays as it was.
  TempFolder cacheFolder("glifora-bench-finder-cache");
  ::setenv("FONTAG_ONBELLEK", (cacheFolder.path() / "agvektor.bin").c_str(), 0);
  const int familyCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultFamilies;
  const int cliRuns = argc > 2 ? std::max(0, std::atoi(argv[2])) : kDefaultCliRuns;
  const int webFamilyCount = argc > 5 ? std::max(0, std::atoi(argv[5])) : kDefaultWebFamilies;
  const std::size_t libraryFaces =
      argc > 6 ? std::size_t(std::max(1, std::atoi(argv[6]))) : kDefaultLibrary;

  std::vector<Family> families = googleFamilies(*corpus);
  std::shuffle(families.begin(), families.end(), std::mt19937(7));
  const auto pairs = superfamilies(families);

  // The library: the superfamilies' members and the look-alike families
  // first, then whole families in the shuffled order up to LIBRARY faces.
  std::vector<std::size_t> order, lookAlikes;
  for (const auto& [r, n] : pairs) order.insert(order.end(), {r, n});
  for (const std::string& name : kLookAlikes) {
    for (std::size_t fi = 0; fi < families.size(); ++fi) {
      if (families[fi].name != name) continue;
      lookAlikes.push_back(fi);
      if (std::find(order.begin(), order.end(), fi) == order.end()) order.push_back(fi);
    }
  }
  for (std::size_t fi = 0; fi < families.size(); ++fi) {
    if (std::find(order.begin(), order.end(), fi) == order.end()) order.push_back(fi);
  }
  std::vector<Yuz> faces;
  std::map<std::int64_t, std::size_t> familyOf;  // face id → family index
  std::map<std::int64_t, std::string> fileOf;     // face id → its file
  std::map<std::string, std::string> nameOfFile;  // face file → family name it gives
  std::vector<std::size_t> inLibrary;
  for (std::size_t fi : order) {
    if (faces.size() >= libraryFaces) break;
    inLibrary.push_back(fi);
    for (const fs::path& file : families[fi].files) {
      for (Yuz y : Kutuphane::oku(file.string(), corpus->string(), std::nullopt, 0, 0)) {
        if (faces.size() == libraryFaces) break;
        y.id = std::int64_t(faces.size());
        familyOf[y.id] = fi;
        fileOf[y.id] = file.string();
        nameOfFile.emplace(file.string(), y.aile);
        faces.push_back(std::move(y));
      }
    }
  }
  std::printf("library: %zu faces of %zu families; %zu superfamily pairs, %zu look-alike "
              "families\n",
              faces.size(), inLibrary.size(), pairs.size(), lookAlikes.size());

  // Query families: the look-alikes, then others spread over the library's
  // families (superfamily siblings excluded: they have their own kind).
  std::vector<std::size_t> plain;
  for (std::size_t fi : inLibrary) {
    bool sibling = false;
    for (const auto& [r, n] : pairs) sibling = sibling || fi == r || fi == n;
    const bool lookAlike = std::find(lookAlikes.begin(), lookAlikes.end(), fi) != lookAlikes.end();
    if (!sibling && !lookAlike) plain.push_back(fi);
  }
  std::vector<std::size_t> queryFamilies;
  for (std::size_t fi : lookAlikes) {
    if (int(queryFamilies.size()) < familyCount) queryFamilies.push_back(fi);
  }
  const std::size_t want =
      std::min<std::size_t>(std::size_t(familyCount) - queryFamilies.size(), plain.size());
  for (std::size_t i = 0; i < want; ++i) queryFamilies.push_back(plain[i * plain.size() / want]);
  int heldOutFamilies = 0;
  for (std::size_t fi : queryFamilies) heldOutFamilies += heldOut(families[fi].name);
  std::printf("query families: %zu (%d held out from the network's training)\n",
              queryFamilies.size(), heldOutFamilies);

  // Web query families: spread over the corpus families that the Google
  // Fonts catalog lists and whose name no library family has.
  BuFont& bufont = BuFont::shared();
  std::vector<std::size_t> webFamilies;
  const std::string only = argc > 4 ? "," + std::string(argv[4]) + "," : "";
  if (webFamilyCount > 0 && (only.empty() || only.find(",web,") != std::string::npos)) {
    const BuFont::Dizin catalog = bufont.dizin(0);
    if (!catalog) {
      std::fprintf(stderr, "bench_finder: no webdizin catalog in %s; no web queries\n",
                   platform::resourceDir().c_str());
    } else {
      std::set<std::string> listed, held;
      for (const WebDizin::Font& f : catalog->fontlar()) listed.insert(lowered(f.aile));
      for (const Yuz& y : faces) held.insert(lowered(y.aile));
      for (std::size_t fi : inLibrary) held.insert(lowered(families[fi].name));
      std::vector<std::size_t> outside;
      for (std::size_t fi = 0; fi < families.size(); ++fi) {
        const std::string name = lowered(families[fi].name);
        if (listed.contains(name) && !held.contains(name)) outside.push_back(fi);
      }
      const std::size_t webWant = std::min<std::size_t>(std::size_t(webFamilyCount), outside.size());
      for (std::size_t i = 0; i < webWant; ++i) {
        const std::size_t fi = outside[i * outside.size() / webWant];
        for (const fs::path& file : families[fi].files) {
          for (const Yuz& y :
               Kutuphane::oku(file.string(), corpus->string(), std::nullopt, 0, 0)) {
            nameOfFile.emplace(file.string(), y.aile);
          }
        }
        webFamilies.push_back(fi);
      }
      std::printf("web queries: %zu of %zu corpus families in the catalog and not in the "
                  "library\n",
                  webFamilies.size(), outside.size());
    }
  }

  TempFolder folder("glifora-bench-finder");
  // SEED (default 11) draws other faces, texts and degradations for the same families.
  std::mt19937 random(argc > 7 ? unsigned(std::atoi(argv[7])) : 11u);
  std::vector<Query> queries;
  // `regular`: the family's regular face rather than one drawn at random.
  auto add = [&](std::size_t fi, Kind kind, const std::string& text, bool web, bool regular) {
    if (!web && !only.empty() &&
        only.find("," + std::string(kKindNames[int(kind)]) + ",") == std::string::npos) {
      return;
    }
    Query q;
    q.family = fi;
    const Family& f = families[fi];
    q.file = regular ? regularFile(f) : f.files[random() % f.files.size()];
    if (!nameOfFile.contains(q.file.string())) return;
    q.familyName = nameOfFile[q.file.string()];
    q.kind = kind;
    q.web = web;
    q.pango = queries.size() % 2 == 1;
    q.text = text;
    plan(q, random);
    const std::string stem = std::to_string(queries.size()) + "-" + q.file.stem().string() + "-" +
                             (web ? "web-" : "") + kKindNames[int(kind)];
    q.clean = folder.path() / (stem + "-drawn.png");
    const bool jpeg = std::find(q.degrade.begin(), q.degrade.end(), "-quality") != q.degrade.end();
    q.picture = folder.path() / (stem + (jpeg ? ".jpg" : ".png"));
    queries.push_back(std::move(q));
  };
  for (std::size_t i = 0; i < queryFamilies.size(); ++i) {
    for (int k = 0; k < kKinds; ++k) {
      if (Kind(k) == Kind::superfamily) continue;
      add(queryFamilies[i], Kind(k), kTexts[(i * 7 + std::size_t(k)) % kTexts.size()], false,
          false);
    }
  }
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    for (std::size_t fi : {pairs[p].first, pairs[p].second}) {
      add(fi, Kind::superfamily, kTexts[p % kTexts.size()], false, true);
    }
  }
  const std::size_t libraryQueries = queries.size();
  // Clean, moderate and screenshot pictures of each web family, by turns
  // from either renderer.
  for (std::size_t i = 0; i < webFamilies.size(); ++i) {
    const std::pair<Kind, std::size_t> kinds[] = {{Kind::clean, 0}, {Kind::moderate, 3}, {Kind::screenshot, 6}};
    for (const auto& [kind, shift] : kinds) {
      const std::size_t before = queries.size();
      add(webFamilies[i], kind, kTexts[(i + shift) % kTexts.size()], true, false);
      if (queries.size() > before) queries.back().pango = (i + shift) % 2 == 1;
    }
  }

  Stopwatch rendering;
  for (std::size_t start = 0; start < queries.size(); start += 8) {
    const std::size_t end = std::min(queries.size(), start + 8);
    std::vector<std::vector<std::string>> commands;
    std::vector<fs::path> outputs;
    for (std::size_t i = start; i < end; ++i) {
      const Query& q = queries[i];
      commands.push_back(
          renderCommand(q, q.pango ? fontsConfFor(q.file, folder.path()) : fs::path()));
      outputs.push_back(q.clean.string() + ".out");
    }
    runAll(commands, outputs);
    commands.clear();
    for (std::size_t i = start; i < end; ++i) commands.push_back(degradeCommand(queries[i], random));
    runAll(commands, outputs);
  }
  std::printf("queries: %zu pictures drawn by ImageMagick and Pango in %.1f s\n", queries.size(),
              rendering.seconds());
  if (argc > 3 && std::string(argv[3]) != "-") {
    fs::create_directories(argv[3]);
    for (const Query& q : queries) {
      std::error_code ec;
      fs::copy_file(q.picture, fs::path(argv[3]) / q.picture.filename(),
                    fs::copy_options::overwrite_existing, ec);
    }
  }

  // Whole glifora-cli find processes over the same library as a stored
  // index, first in a fresh home with nothing cached (run before this
  // process prepares anything, so that no cache of it is shared).
  const fs::path cli = platform::executablePath().parent_path() / "glifora-cli";
  TempFolder home("glifora-bench-finder-home");
  const fs::path data = home.path() / "data";
  const fs::path support = data / "com.ardenmoor.glifora";
  fs::create_directories(support);
  std::ofstream(support / "dizin.json", std::ios::binary) << dizinMetni(faces);
  std::ofstream(support / "dizin.surum") << Kutuphane::DIZIN_SURUM;
  auto cliFind = [&](const Query& q) {
    int status = 0;
    Stopwatch run;
    runCapture({"env", "-u", "FONTAG_ONBELLEK", "HOME=" + home.path().string(),
                "XDG_DATA_HOME=" + data.string(), "XDG_CACHE_HOME=" + (home.path() / "cache").string(),
                cli.string(), "find", "--top", "5", q.picture.string()},
               status);
    return run.seconds();
  };
  double firstCli = -1;
  if (cliRuns > 0 && libraryQueries > 0) firstCli = cliFind(queries.front());

  {
    Stopwatch cold;
    bufont.fontlariYukle(BuFont::tekler(faces));
    std::printf("fonts loaded for the first search: %zu faces in %.2f s\n", faces.size(),
                cold.seconds());
  }
  // As the program does after a scan, before the user searches.
  if (FontAg::agPay() > 0 && FontAg::shared().hazir()) {
    Stopwatch preparing;
    bufont.agHazirla(faces, [](std::int64_t, std::int64_t) {});
    std::printf("embedding prototypes of the library and the catalogs prepared in %.1f s\n",
                preparing.seconds());
  } else {
    std::printf("embedding: off (no network, or FONTAG_PAY=0)\n");
  }

  std::vector<Outcome> outcomes(queries.size());
  for (std::size_t qi = 0; qi < queries.size(); ++qi) {
    const Query& q = queries[qi];
    Outcome& o = outcomes[qi];
    const std::optional<BuFont::Gorsel> picture = BuFont::gorselOku(q.picture.string());
    if (!picture) {
      std::fprintf(stderr, "\nnot drawn: %s\n", q.picture.c_str());
      continue;
    }
    Stopwatch searching;
    const double cpu = processCpuSeconds();
    std::optional<BuFont::Sonuc> result =
        bufont.ara(*picture, std::nullopt, faces, kTop, q.web ? kWebTop : 0, &o.iz);
    o.seconds = searching.seconds();
    o.cpuSeconds = processCpuSeconds() - cpu;
    if (q.web) o.webSeconds = o.iz.web;
    if (!result) continue;
    o.found = true;
    const std::u32string drawn = codePoints(q.text);
    o.cer = std::min(1.0, double(editDistance(codePoints(result->metin), drawn)) /
                              double(std::max<std::size_t>(drawn.size(), 1)));
    if (q.web) {
      const std::string wanted = lowered(families[q.family].name);
      std::string first;
      for (std::size_t r = 0; r < result->web.size() && r < std::size_t(kTop); ++r) {
        const std::string name = bufont.webAile(result->web[r].kaynak, result->web[r].no);
        if (r == 0) first = name;
        if (lowered(name) != wanted) continue;
        o.top5 = true;
        o.top1 = o.top1 || r == 0;
      }
      if (!o.top1) {
        std::fprintf(stderr, "\nmissed web %s %s (%s, %s, \"%s\" read as \"%s\"): first %s%s\n",
                     kKindNames[int(q.kind)], families[q.family].name.c_str(),
                     q.file.filename().c_str(), q.pango ? "Pango" : "ImageMagick", q.text.c_str(), result->metin.c_str(),
                     first.c_str(), o.top5 ? " (in the first five)" : "");
      }
      std::fprintf(stderr, "\r%zu/%zu", qi + 1, queries.size());
      continue;
    }
    for (const std::int64_t id : o.iz.inceAdaylar) o.inFine = o.inFine || familyOf[id] == q.family;
    for (std::size_t r = 0; r < result->adaylar.size(); ++r) {
      const std::int64_t id = result->adaylar[r].first;
      const std::size_t fi = familyOf[id];
      if (r == 0 && fi != q.family) {
        for (const auto& [a, b] : pairs) {
          o.siblingFirst = o.siblingFirst || (q.family == a && fi == b) || (q.family == b && fi == a);
        }
      }
      if (r == 0) o.faceFirst = fileOf[id] == q.file.string();
      if (fi != q.family) continue;
      o.top5 = true;
      o.top1 = o.top1 || r == 0;
    }
    if (!o.top1 && !result->adaylar.empty()) {
      // Does a face of the first family draw the read text as the query's face does?
      const std::size_t firstFamily = familyOf[result->adaylar.front().first];
      std::vector<Yuz> own, other;
      for (const Yuz& y : faces) {
        if (fileOf[y.id] == q.file.string()) own.push_back(y);
        if (familyOf[y.id] == firstFamily) other.push_back(y);
      }
      double difference = 1;
      const std::vector<BuFont::Font> ownFonts = bufont.fontlariYukle(own), otherFonts = bufont.fontlariYukle(other);
      for (const BuFont::Font& f : ownFonts) {
        const std::optional<BuFont::Cizim> mine = f ? BuFont::adayCiz(*f, result->metin) : std::nullopt;
        for (const BuFont::Font& g : otherFonts) {
          const std::optional<BuFont::Cizim> theirs = mine && g ? BuFont::adayCiz(*g, result->metin) : std::nullopt;
          if (theirs) difference = std::min(difference, drawingDifference(*mine, *theirs));
        }
      }
      o.sameDrawing = difference <= kSameDrawing;
      std::fprintf(stderr, "\nmissed %s %s (%s, %s, \"%s\" read as \"%s\"): first %s%s%s\n",
                   kKindNames[int(q.kind)], families[q.family].name.c_str(),
                   q.file.filename().c_str(), q.pango ? "Pango" : "ImageMagick", q.text.c_str(),
                   result->metin.c_str(), families[familyOf[result->adaylar.front().first]].name.c_str(),
                   o.inFine ? "" : " (not in the fine pass)",
                   o.sameDrawing ? " (same drawing)" : ("; drawings differ by " + number(difference)).c_str());
    }
    std::fprintf(stderr, "\r%zu/%zu", qi + 1, queries.size());
  }
  std::fprintf(stderr, "\n");

  // One table per group of query families: all, held out, trained on.
  struct Group {
    const char* title;
    int which;  // 0 all, 1 held out, 2 trained on
  };
  for (const Group group : {Group{"all query families", 0}, Group{"held-out families", 1},
                            Group{"trained families", 2}}) {
    if (libraryQueries == 0) break;
    std::printf("\nlibrary of %zu faces, %s\n", faces.size(), group.title);
    std::printf("%-12s %4s %6s %6s %6s %6s %7s %4s | %4s %6s %6s | %6s %6s %5s | %7s\n", "kind",
                "n", "top1", "top5", "face1", "CER", "no text", "sib", "read", "top1", "top5",
                "coarse", "fine", "same", "median");
    for (int k = 0; k < kKinds; ++k) {
      int n = 0, t1 = 0, t5 = 0, f1 = 0, none = 0, sibling = 0, rr = 0, rr1 = 0, rr5 = 0;
      int coarse = 0, fine = 0, same = 0;
      double cer = 0;
      std::vector<double> times;
      for (std::size_t qi = 0; qi < libraryQueries; ++qi) {
        const Query& q = queries[qi];
        if (int(q.kind) != k) continue;
        const bool held = heldOut(families[q.family].name);
        if ((group.which == 1 && !held) || (group.which == 2 && held)) continue;
        const Outcome& o = outcomes[qi];
        ++n;
        t1 += o.top1;
        t5 += o.top5;
        f1 += o.faceFirst;
        none += !o.found;
        sibling += o.siblingFirst;
        cer += o.cer;
        times.push_back(o.seconds);
        if (o.found && o.cer <= 0.05) {
          ++rr;
          rr1 += o.top1;
          rr5 += o.top5;
        }
        if (o.found && !o.top1) (o.inFine ? fine : coarse) += 1;
        same += o.found && !o.top1 && o.sameDrawing;
      }
      if (n == 0) continue;
      auto share = [](int a, int b) { return b > 0 ? 100.0 * a / b : 0.0; };
      std::printf("%-12s %4d %5.1f%% %5.1f%% %5.1f%% %5.1f%% %6.1f%% %4d | %4d %5.1f%% %5.1f%% | "
                  "%6d %6d %5d | %6.2fs\n",
                  kKindNames[k], n, share(t1, n), share(t5, n), share(f1, n), 100.0 * cer / n,
                  share(none, n), sibling, rr, share(rr1, rr), share(rr5, rr), coarse, fine, same,
                  percentile(times, 0.5));
    }
  }
  // The network's share against the shape comparison's confidence: top-1
  // with the network's share and by shape alone, by the best shape score.
  if (libraryQueries > 0) {
    std::printf("\nbest shape score   n  top1 blended  top1 shape alone  net alone\n");
    const double edges[] = {-9, 0.4, 0.5, 0.6, 0.7, 0.75, 0.8, 0.83, 0.86, 0.9, 2};
    for (std::size_t b = 0; b + 1 < std::size(edges); ++b) {
      int n = 0, blended = 0, shape = 0, net = 0;
      for (std::size_t qi = 0; qi < libraryQueries; ++qi) {
        const Outcome& o = outcomes[qi];
        if (!o.found || o.iz.sekilPuani < edges[b] || o.iz.sekilPuani >= edges[b + 1]) continue;
        ++n;
        blended += o.top1;
        shape += o.iz.sekilIlk >= 0 && familyOf[o.iz.sekilIlk] == queries[qi].family;
        net += o.iz.agIlk >= 0 && familyOf[o.iz.agIlk] == queries[qi].family;
      }
      if (n > 0) {
        std::printf("  %5.2f .. %5.2f %4d  %10.1f%%  %15.1f%%  %8.1f%%\n", edges[b], edges[b + 1], n,
                    100.0 * blended / n, 100.0 * shape / n, 100.0 * net / n);
      }
    }
  }
  std::vector<double> seconds;
  for (std::size_t qi = 0; qi < libraryQueries; ++qi) seconds.push_back(outcomes[qi].seconds);
  if (!seconds.empty()) {
    std::vector<double> cpu;
    for (std::size_t qi = 0; qi < libraryQueries; ++qi) cpu.push_back(outcomes[qi].cpuSeconds);
    std::printf("\nsearch in this process (recognition and both passes), %zu searches:\n"
                "  median %.3f s, p95 %.3f s; processor time median %.3f s, p95 %.3f s\n"
                "  (on 2 cores a search takes at least half its processor time)\n",
                seconds.size(), percentile(seconds, 0.5), percentile(seconds, 0.95),
                percentile(cpu, 0.5), percentile(cpu, 0.95));
    // Where the time goes, over the searches that found a text.
    const std::pair<const char*, double BuFont::Iz::*> parts[] = {
        {"reading", &BuFont::Iz::okuma}, {"coarse", &BuFont::Iz::kaba},
        {"embedding", &BuFont::Iz::ag},  {"fine", &BuFont::Iz::ince},
        {"web", &BuFont::Iz::web},       {"PNG", &BuFont::Iz::png}};
    std::printf("  time profile (median / p95 / mean, library searches; web: web searches):\n");
    for (const auto& [name, member] : parts) {
      std::vector<double> values;
      const bool web = std::string(name) == "web";
      for (std::size_t qi = web ? libraryQueries : 0; qi < (web ? queries.size() : libraryQueries);
           ++qi) {
        if (outcomes[qi].found) values.push_back(outcomes[qi].iz.*member);
      }
      if (values.empty()) continue;
      double sum = 0;
      for (double v : values) sum += v;
      std::printf("    %-10s %.3f / %.3f / %.3f s\n", name, percentile(values, 0.5),
                  percentile(values, 0.95), sum / double(values.size()));
    }
  }

  if (queries.size() > libraryQueries) {
    std::printf("\nweb families outside the library (%zu families), top %lld of %lld web "
                "families\n",
                webFamilies.size(), static_cast<long long>(kTop), static_cast<long long>(kWebTop));
    std::printf("%-12s %4s %6s %6s %6s %8s | %4s %6s %6s\n", "kind", "n", "top1", "top5", "CER",
                "no text", "read", "top1", "top5");
    for (const Kind kind : {Kind::clean, Kind::moderate, Kind::screenshot}) {
      int n = 0, t1 = 0, t5 = 0, none = 0, rr = 0, rr1 = 0, rr5 = 0;
      double cer = 0;
      for (std::size_t qi = libraryQueries; qi < queries.size(); ++qi) {
        if (queries[qi].kind != kind) continue;
        const Outcome& o = outcomes[qi];
        ++n;
        t1 += o.top1;
        t5 += o.top5;
        none += !o.found;
        cer += o.cer;
        if (o.found && o.cer <= 0.05) {
          ++rr;
          rr1 += o.top1;
          rr5 += o.top5;
        }
      }
      if (n == 0) continue;
      auto share = [](int a, int b) { return b > 0 ? 100.0 * a / b : 0.0; };
      std::printf("%-12s %4d %5.1f%% %5.1f%% %5.1f%% %7.1f%% | %4d %5.1f%% %5.1f%%\n",
                  kKindNames[int(kind)], n, share(t1, n), share(t5, n), 100.0 * cer / n,
                  share(none, n), rr, share(rr1, rr), share(rr5, rr));
    }
    // The first web search loads the catalogs and times every family's drawing.
    std::vector<double> web;
    double firstWeb = -1;
    for (std::size_t qi = libraryQueries; qi < queries.size(); ++qi) {
      const double t = outcomes[qi].webSeconds;
      if (t < 0) continue;
      if (firstWeb < 0) {
        firstWeb = t;
      } else {
        web.push_back(t);
      }
    }
    if (firstWeb >= 0) {
      std::printf("web step (both catalogs), first search %.2f s (catalogs loaded, slow "
                  "families measured); then %zu searches: median %.3f s, p95 %.3f s\n",
                  firstWeb, web.size(), percentile(web, 0.5), percentile(web, 0.95));
      // Whole searches with the web step on, as the page makes them.
      std::vector<double> whole, cpu;
      for (std::size_t qi = libraryQueries + 1; qi < queries.size(); ++qi) {
        whole.push_back(outcomes[qi].seconds);
        cpu.push_back(outcomes[qi].cpuSeconds);
      }
      std::printf("whole searches with the web step (library of %zu faces and both catalogs), "
                  "%zu searches: median %.3f s, p95 %.3f s; processor time median %.3f s, "
                  "p95 %.3f s\n",
                  faces.size(), whole.size(), percentile(whole, 0.5), percentile(whole, 0.95),
                  percentile(cpu, 0.5), percentile(cpu, 0.95));
    }
  }

  if (firstCli >= 0) {
    std::vector<double> whole;
    for (int r = 1; r <= cliRuns; ++r) {
      whole.push_back(cliFind(queries[std::size_t(r) * libraryQueries / std::size_t(cliRuns + 1)]));
    }
    // The first picture once more, now that the home holds what the first
    // run cached: the first search's cost beside the same search's later.
    const double againCli = cliFind(queries.front());
    std::printf("\nwhole `glifora-cli find` process (web step on), %zu library faces:\n"
                "  first in a fresh home %.3f s (the same picture later %.3f s); then %d runs: "
                "median %.3f s, p95 %.3f s\n",
                faces.size(), firstCli, againCli, cliRuns, percentile(whole, 0.5),
                percentile(whole, 0.95));
  }
  std::printf("\n(top1/top5: a face of the query's family first / among the first %lld, for\n"
              "web queries a web family of its name; face1: the face that drew the picture\n"
              "first; CER: character error rate of the recognised text; no text: no line\n"
              "found; sib: searches whose first face is of the query's Condensed/Regular\n"
              "sibling; read: queries whose text was read right (CER <= 0.05) and their\n"
              "top1/top5; coarse/fine: top-1 misses with no face of the family in the fine\n"
              "pass / with one there but outranked; same: of those, misses whose first family\n"
              "holds a face drawing the read text as the query's face does, ink more than a\n"
              "pixel off at most %.0f %% of the outline)\n",
              static_cast<long long>(kTop), 100 * kSameDrawing);
  return 0;
}
