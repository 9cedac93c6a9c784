// The image font finder against pictures of the corpus's own fonts.
//
// Query lines are drawn by ImageMagick (a different renderer from the
// finder's own), clean and degraded in seven ways, from one regular face of
// each query family. Each picture is read once and searched in a library of
// 300 and of 1000 faces of the corpus (families in a fixed shuffled order,
// the larger library holding the smaller one, every query family in both). A
// search is right at top-k when a face of the query's family is among its
// first k results.
//
// Usage: bench_finder [FAMILIES]   (default 30 query families)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "bench/measure.hpp"
#include "finder/bufont.hpp"
#include "library/kutuphane.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;
namespace fs = std::filesystem;

constexpr std::size_t kSmallLibrary = 300;
constexpr std::size_t kLargeLibrary = 1000;
constexpr int kDefaultFamilies = 30;
constexpr std::int64_t kTop = 5;

const std::vector<std::string> kTexts = {"Hamburgefonts", "Quick Brown Fox", "Sphinx of Quartz",
                                         "Jumpy Wizards", "Kalem ve Defter", "Typeface 2024",
                                         "Glyph Mixer",    "Harbour Lights"};

struct Kind {
  const char* name;
  bool degraded;
  // ImageMagick arguments between the font and the output file; "{T}" is the text.
  std::vector<std::string> args;
  const char* extension;
};

std::vector<Kind> kinds() {
  const std::vector<std::string> label = {"-pointsize", "56", "label:{T}"};
  auto on = [&](const char* ground, const char* ink, std::vector<std::string> after) {
    std::vector<std::string> a = {"-background", ground, "-fill", ink};
    a.insert(a.end(), label.begin(), label.end());
    a.insert(a.end(), {"-bordercolor", ground, "-border", "30"});
    a.insert(a.end(), after.begin(), after.end());
    return a;
  };
  return {
      {"clean", false, on("white", "black", {}), "png"},
      {"blur", true, on("white", "black", {"-blur", "0x2"}), "png"},
      {"noise", true, on("white", "black", {"-seed", "7", "-attenuate", "0.6", "+noise", "Gaussian"}),
       "png"},
      {"jpeg40", true, on("white", "black", {"-quality", "40"}), "jpg"},
      {"rotate3.5", true, on("white", "black", {"-background", "white", "-rotate", "-3.5"}), "png"},
      {"perspective", true,
       on("white", "black",
          {"-virtual-pixel", "white", "-distort", "Perspective",
           "0,0 0,0  %[fx:w-1],0 %[fx:w-1],%[fx:h*0.12]  0,%[fx:h-1] 0,%[fx:h-1]  "
           "%[fx:w-1],%[fx:h-1] %[fx:w-1],%[fx:h*0.88]"}),
       "png"},
      {"dark", true, on("#1c2436", "#f2e6c8", {}), "png"},
      {"texture", true,
       on("none", "#302820",
          {"(", "+clone", "-alpha", "off", "-fill", "#d8ccb0", "-colorize", "100", "-seed", "5",
           "-attenuate", "4", "+noise", "Multiplicative", "-blur", "0x4", ")", "+swap", "-compose",
           "over", "-composite", "-alpha", "off"}),
       "png"},
  };
}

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

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t i = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
  return values[i];
}

struct Outcome {
  bool top1 = false, top5 = false, read = false, found = false;
  BuFont::Sureler times;
  double cpuRead = 0, cpuSearch = 0;  // processor seconds of this process, all threads
};


}  // namespace

int main(int argc, char** argv) {
  const std::optional<fs::path> corpus = findCorpus("bench_finder");
  if (!corpus) return 1;
  const int familyCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultFamilies;

  std::vector<Family> families = googleFamilies(*corpus);
  std::shuffle(families.begin(), families.end(), std::mt19937(7));

  // Libraries: faces of whole families in the shuffled order.
  std::vector<Yuz> faces;
  std::map<std::int64_t, std::size_t> familyOf;  // face id → family index
  std::size_t smallFamilies = 0;
  for (std::size_t fi = 0; fi < families.size() && faces.size() < kLargeLibrary; ++fi) {
    for (const fs::path& file : families[fi].files) {
      for (Yuz y : Kutuphane::oku(file.string(), corpus->string(), std::nullopt, 0, 0)) {
        if (faces.size() == kLargeLibrary) break;
        y.id = std::int64_t(faces.size());
        familyOf[y.id] = fi;
        faces.push_back(std::move(y));
      }
    }
    if (faces.size() <= kSmallLibrary) smallFamilies = fi + 1;
  }
  std::vector<Yuz> small;
  for (const Yuz& y : faces) {
    if (familyOf[y.id] < smallFamilies) small.push_back(y);
  }
  std::printf("libraries: %zu faces (%zu families) and %zu faces\n", small.size(), smallFamilies,
              faces.size());

  // Query families spread over the smaller library.
  std::vector<std::size_t> queryFamilies;
  for (int i = 0; i < familyCount && i < int(smallFamilies); ++i) {
    queryFamilies.push_back(std::size_t(i) * smallFamilies / std::size_t(std::min<int>(familyCount, int(smallFamilies))));
  }

  TempFolder folder("glifora-bench-finder");
  const std::vector<Kind> allKinds = kinds();
  struct Query {
    std::size_t family, kind;
    std::string text;
    fs::path picture;
  };
  std::vector<Query> queries;
  Stopwatch rendering;
  for (std::size_t q = 0; q < queryFamilies.size(); ++q) {
    const std::size_t fi = queryFamilies[q];
    const std::string text = kTexts[q % kTexts.size()];
    std::vector<std::vector<std::string>> commands;
    std::vector<fs::path> outputs;
    for (std::size_t k = 0; k < allKinds.size(); ++k) {
      const fs::path picture = folder.path() / (families[fi].slug + "-" + allKinds[k].name + "." +
                                                allKinds[k].extension);
      std::vector<std::string> command = {"convert", "-font", regularFile(families[fi]).string()};
      for (std::string a : allKinds[k].args) {
        if (a == "label:{T}") a = "label:" + text;
        command.push_back(a);
      }
      command.push_back(picture.string());
      commands.push_back(command);
      outputs.push_back(picture.string() + ".out");
      queries.push_back({fi, k, text, picture});
    }
    runAll(commands, outputs);
  }
  std::printf("queries: %zu pictures (%zu families × %zu kinds) drawn by ImageMagick in %.1f s\n",
              queries.size(), queryFamilies.size(), allKinds.size(), rendering.seconds());

  BuFont& bufont = BuFont::shared();
  // Cold start: the first search loads every font of the library.
  {
    Stopwatch cold;
    bufont.fontlariYukle(BuFont::tekler(faces));
    std::printf("fonts loaded for the first search: %zu faces in %.2f s\n", faces.size(),
                cold.seconds());
  }

  const std::vector<const std::vector<Yuz>*> libraries = {&small, &faces};
  // outcomes[library][query]
  std::vector<std::vector<Outcome>> outcomes(libraries.size(), std::vector<Outcome>(queries.size()));
  for (std::size_t qi = 0; qi < queries.size(); ++qi) {
    const Query& q = queries[qi];
    const std::optional<BuFont::Gorsel> picture = BuFont::gorselOku(q.picture.string());
    Stopwatch reading;
    const double cpuBefore = processCpuSeconds();
    const std::optional<BuFont::Sorgu> s = picture ? BuFont::sorgu(*picture) : std::nullopt;
    const double readSeconds = reading.seconds();
    const double cpuRead = processCpuSeconds() - cpuBefore;
    for (std::size_t li = 0; li < libraries.size(); ++li) {
      Outcome& o = outcomes[li][qi];
      o.times.okuma = readSeconds;
      o.cpuRead = cpuRead;
      if (!s) continue;
      o.found = true;
      o.read = s->metin == q.text;
      const double cpuStart = processCpuSeconds();
      const std::optional<BuFont::Sonuc> result =
          bufont.ara(*s, std::nullopt, *libraries[li], kTop, 0, &o.times);
      o.cpuSearch = processCpuSeconds() - cpuStart;
      o.times.okuma = readSeconds;
      if (!result) continue;
      for (std::size_t r = 0; r < result->adaylar.size(); ++r) {
        if (familyOf[result->adaylar[r].first] != q.family) continue;
        o.top5 = true;
        o.top1 = o.top1 || r == 0;
      }
    }
    std::fprintf(stderr, "\r%zu/%zu", qi + 1, queries.size());
  }
  std::fprintf(stderr, "\n");

  for (std::size_t li = 0; li < libraries.size(); ++li) {
    std::printf("\nlibrary of %zu faces\n", libraries[li]->size());
    std::printf("%-12s %4s %6s %6s %6s %6s\n", "kind", "n", "top1", "top5", "read", "found");
    auto row = [&](const char* name, auto&& take) {
      int n = 0, t1 = 0, t5 = 0, rd = 0, fd = 0;
      for (std::size_t qi = 0; qi < queries.size(); ++qi) {
        if (!take(queries[qi])) continue;
        const Outcome& o = outcomes[li][qi];
        ++n;
        t1 += o.top1;
        t5 += o.top5;
        rd += o.read;
        fd += o.found;
      }
      if (n == 0) return;
      std::printf("%-12s %4d %5.1f%% %5.1f%% %5.1f%% %5.1f%%\n", name, n, 100.0 * t1 / n,
                  100.0 * t5 / n, 100.0 * rd / n, 100.0 * fd / n);
    };
    for (std::size_t k = 0; k < allKinds.size(); ++k) {
      row(allKinds[k].name, [&](const Query& q) { return q.kind == k; });
    }
    row("degraded", [&](const Query& q) { return allKinds[q.kind].degraded; });
    row("all", [](const Query&) { return true; });

    std::vector<double> reading, coarse, fine, total, cpuReading, cpuSearch;
    for (const Outcome& o : outcomes[li]) {
      if (!o.found) continue;
      reading.push_back(o.times.okuma);
      coarse.push_back(o.times.kaba);
      fine.push_back(o.times.ince);
      total.push_back(o.times.okuma + o.times.kaba + o.times.ince);
      cpuReading.push_back(o.cpuRead);
      cpuSearch.push_back(o.cpuSearch);
    }
    std::printf("%-12s %9s %9s\n", "seconds", "median", "p90");
    std::printf("%-12s %9.3f %9.3f\n", "recognition", percentile(reading, 0.5), percentile(reading, 0.9));
    std::printf("%-12s %9.3f %9.3f\n", "coarse", percentile(coarse, 0.5), percentile(coarse, 0.9));
    std::printf("%-12s %9.3f %9.3f\n", "fine", percentile(fine, 0.5), percentile(fine, 0.9));
    std::printf("%-12s %9.3f %9.3f\n", "search", percentile(total, 0.5), percentile(total, 0.9));
    std::printf("%-12s %9.3f %9.3f   (processor seconds, all threads)\n", "cpu recog.",
                percentile(cpuReading, 0.5), percentile(cpuReading, 0.9));
    std::printf("%-12s %9.3f %9.3f   (processor seconds, coarse + fine)\n", "cpu passes",
                percentile(cpuSearch, 0.5), percentile(cpuSearch, 0.9));
  }
  std::printf("\n(top1/top5: a face of the query's family first / among the first %lld; read: the\n"
              "recognised text equals the drawn one; found: a line of text was found at all)\n",
              static_cast<long long>(kTop));
  return 0;
}
