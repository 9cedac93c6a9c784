// The style guess against Google Fonts' own categories: the corpus's Google
// families are scanned as one library folder, and every face's `tur` is
// counted against its family's category (from corpus.json), per face and per
// family (a family counts as the `tur` most of its faces got).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "bench/measure.hpp"
#include "library/kutuphane.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;
namespace fs = std::filesystem;

// Rows of both tables, in print order. The strings must match the families' categories exactly,
// since they serve as lookup keys; a category not listed here is tallied but gets no row.
const std::array<const char*, 5> CATEGORIES = {"sans-serif", "serif", "display", "handwriting",
                                               "monospace"};
// Our classes; anything else (which a finished scan should never leave) is
// counted as "other".
const std::array<const char*, 6> CLASSES = {"sans", "serif", "yazi", "mono", "simge", "other"};

struct Agreement {
  const char* category;
  const char* tur;
};
// Only these categories are scored: display and monospace families appear in the tables but can
// neither agree nor disagree.
const std::array<Agreement, 3> AGREEMENTS = {
    {{"sans-serif", "sans"}, {"serif", "serif"}, {"handwriting", "yazi"}}};

// The loop stops one short of the end, so the last slot is the fallback: "mono" gives 3, an
// unknown or empty string gives 5.
std::size_t classIndex(const std::string& tur) {
  for (std::size_t i = 0; i + 1 < CLASSES.size(); ++i) {
    if (tur == CLASSES[i]) return i;
  }
  return CLASSES.size() - 1;
}

// A corpus family's category and how many of its faces got each class.
struct Tally {
  std::string category;
  std::array<int, CLASSES.size()> faces{};
  // Most faces; a tie goes to the class listed first.
  std::size_t verdict() const {
    // max_element returns the first of equal maxima: counts 4, 4, 0, 0, 0, 0 give 0, "sans". All
    // zeros would give 0 as well, which is why main skips families without faces.
    return static_cast<std::size_t>(std::max_element(faces.begin(), faces.end()) - faces.begin());
  }
  int total() const {
    int n = 0;
    for (int f : faces) n += f;
    return n;
  }
};

using Table = std::map<std::string, std::array<int, CLASSES.size()>>;

void printTable(const char* title, const Table& table) {
  std::printf("\n%s\n%-12s", title, "category");
  for (const char* c : CLASSES) std::printf(" %6s", c);
  std::printf(" %6s\n", "total");
  for (const char* category : CATEGORIES) {
    auto it = table.find(category);
    // A category missing from the table still gets its row, filled with zeros.
    std::array<int, CLASSES.size()> row{};
    if (it != table.end()) row = it->second;
    int total = 0;
    std::printf("%-12s", category);
    for (int n : row) {
      std::printf(" %6d", n);
      total += n;
    }
    std::printf(" %6d\n", total);
  }
  for (const Agreement& a : AGREEMENTS) {
    auto it = table.find(a.category);
    int hit = 0, total = 0;
    if (it != table.end()) {
      hit = it->second[classIndex(a.tur)];
      for (int n : it->second) total += n;
    }
    // 45 hits of 60 print as 75.0%; the test on total keeps an empty category from dividing by
    // zero.
    std::printf("agreement %-11s -> %-5s %5.1f%%  (%d of %d)\n", a.category, a.tur,
                total ? 100.0 * hit / total : 0.0, hit, total);
  }
}

}  // namespace

int main() {
  std::optional<fs::path> corpus = findCorpus("bench_style");
  if (!corpus) return 1;
  const std::vector<Family> families = googleFamilies(*corpus);
  if (families.empty()) {
    std::fprintf(stderr, "bench_style: %s holds no Google families; run scripts/test-fonts\n",
                 (*corpus / "corpus.json").c_str());
    return 1;
  }
  std::map<std::string, Tally> bySlug;
  // Every known family gets its entry before the scan. The face loop looks entries up with find,
  // so an unknown folder adds none.
  for (const Family& f : families) bySlug[f.slug].category = f.category;

  TempFolder scratch("glifora-bench-style");
  setenv("HOME", scratch.path().c_str(), 1);
  setenv("XDG_DATA_HOME", (scratch.path() / "data").c_str(), 1);
  Kutuphane library({scratch.path() / "destek", scratch.path() / "eski", scratch.path() / "fonts"});
  std::string google = (*corpus / "google").string();
  library.ayarDegistir([&](Ayarlar& ayar) { ayar.klasorler = {google}; });
  Stopwatch watch;
  library.tara();
  double seconds = watch.seconds();

  Table perFace;
  int faces = 0;
  for (const Yuz& y : *library.anlik().yuzler) {
    if (y.olu()) continue;
    // The folder directly holding the font file is taken as the slug: "google/abc/x.ttf" looks up
    // "abc". Faces whose folder is no known slug are left out of both tables and of the face
    // count.
    auto it = bySlug.find(fs::path(y.yol).parent_path().filename().string());
    if (it == bySlug.end()) continue;
    std::size_t c = classIndex(y.tur);
    it->second.faces[c]++;
    // A category seen for the first time starts with a row of zeros, so it can be incremented at
    // once.
    perFace[it->second.category][c]++;
    ++faces;
  }
  std::printf("scanned %s: %d faces of %zu families in %.1f s\n", google.c_str(), faces,
              bySlug.size(), seconds);

  Table perFamily;
  std::map<std::string, std::vector<std::string>> disagreeing;
  for (const auto& [slug, family] : bySlug) {
    if (family.total() == 0) continue;
    std::size_t verdict = family.verdict();
    // One vote per family, whatever its size: 18 faces counted as sans and 2 as serif add a single
    // 1 under sans.
    perFamily[family.category][verdict]++;
    for (const Agreement& a : AGREEMENTS) {
      if (family.category == a.category && verdict != classIndex(a.tur)) {
        disagreeing[family.category].push_back(slug + " (" + CLASSES[verdict] + ")");
      }
    }
  }
  printTable("per face: Google Fonts category x tur", perFace);
  printTable("per family (the tur most of its faces got)", perFamily);

  std::printf("\nfamilies whose tur disagrees with their category:\n");
  for (const Agreement& a : AGREEMENTS) {
    std::printf("%s:", a.category);
    // A category without disagreements gets an empty list here and prints as a bare heading.
    for (const std::string& s : disagreeing[a.category]) std::printf(" %s", s.c_str());
    std::printf("\n");
  }
  return 0;
}
