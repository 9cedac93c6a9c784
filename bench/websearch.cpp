// The finder's search of the web catalogs: what loading a catalog costs in
// time and memory, how long one family takes to draw the sample text, and how
// long the web step of a search takes for a line of 20 characters, cold
// (catalogs loaded and slow families measured on first use) and warm.
//
// Usage: bench_websearch [WEBDIZIN.bin [KATALOG.bin]]
// Without catalogs, one is encoded from every file of the font corpus's
// Google families (one family per file) and searched as "webdizin".
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "bench/measure.hpp"
#include "finder/bufont.hpp"
#include "webcatalog/web_dizin.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;
namespace fs = std::filesystem;

constexpr int kLoads = 5;
constexpr int kWarmSearches = 3;
constexpr const char* kSample = "Hamburgefonstiv";
constexpr const char* kLine = "Kalem ve Defter 2024";  // 20 characters
constexpr std::uint16_t kEm = 1000;

// A catalog of every file of the corpus's Google families, written to `path`.
bool encodeCorpus(const fs::path& path) {
  const std::optional<fs::path> corpus = findCorpus("bench_websearch");
  if (!corpus) return false;
  std::vector<WebDizin::KodlanacakAile> families;
  for (const Family& f : googleFamilies(*corpus)) {
    for (const fs::path& file : f.files) {
      families.push_back({f.name + " " + file.stem().string(), f.category, 400, {file.string()}, 0});
    }
  }
  Stopwatch clock;
  const std::optional<std::vector<std::uint8_t>> bytes = WebDizin::kodla(families, kEm);
  if (!bytes) {
    std::fprintf(stderr, "bench_websearch: a corpus file could not be encoded\n");
    return false;
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  std::printf("encoded %zu corpus files into %.1f MiB in %.1f s\n", families.size(),
              mebibytes(std::int64_t(bytes->size())), clock.seconds());
  return true;
}

void loadFigures(const fs::path& path) {
  std::vector<double> times;
  std::int64_t grown = 0;
  for (int i = 0; i < kLoads; ++i) {
    const std::int64_t before = residentBytes();
    Stopwatch clock;
    const std::shared_ptr<const WebDizin> catalog = WebDizin::yukle(path);
    times.push_back(clock.seconds());
    grown = residentBytes() - before;
    if (!catalog) {
      std::printf("%s: does not load\n", path.c_str());
      return;
    }
    if (i + 1 == kLoads) {
      std::printf("%s: %zu families, %.1f MiB on disk, %.1f MiB inflated\n", path.c_str(),
                  catalog->fontlar().size(), mebibytes(std::int64_t(fs::file_size(path))),
                  mebibytes(std::int64_t(catalog->ham().size())));
    }
  }
  std::printf("  load: median %.1f ms, min %.1f ms; resident memory +%.1f MiB\n",
              median(times) * 1e3, minimum(times) * 1e3, mebibytes(grown));
}

void drawFigures(const WebDizin& catalog) {
  std::vector<double> times;
  for (std::size_t i = 0; i < catalog.fontlar().size(); ++i) {
    Stopwatch clock;
    (void)BuFont::atlasCiz(catalog, i, kSample);
    times.push_back(clock.seconds());
  }
  double total = 0, slowest = 0;
  for (double t : times) total += t, slowest = std::max(slowest, t);
  std::printf("  atlasCiz \"%s\" per family, one thread: median %.3f ms, max %.1f ms, all %.2f s\n",
              kSample, median(times) * 1e3, slowest * 1e3, total);
}

}  // namespace

int main(int argc, char** argv) {
  TempFolder resources("glifora-bench-websearch");
  std::vector<fs::path> catalogs;
  for (int i = 1; i < argc && i <= 2; ++i) catalogs.push_back(fs::absolute(argv[i]));
  if (catalogs.empty()) {
    catalogs.push_back(resources.path() / "corpus.bin");
    if (!encodeCorpus(catalogs.back())) return 1;
  }
  // The finder reads its catalogs from the resource folder.
  fs::create_symlink(catalogs[0], resources.path() / "webdizin.bin");
  if (catalogs.size() > 1) fs::create_symlink(catalogs[1], resources.path() / "katalog.bin");
  ::setenv("GLIFORA_RESOURCES", resources.path().c_str(), 1);

  for (const fs::path& path : catalogs) {
    loadFigures(path);
    if (const auto catalog = WebDizin::yukle(path); catalog && !catalog->fontlar().empty()) {
      drawFigures(*catalog);
    }
  }

  // The query: the line drawn in the first catalog's first family.
  const std::shared_ptr<const WebDizin> first = WebDizin::yukle(catalogs[0]);
  if (!first || first->fontlar().empty()) return 1;
  const std::optional<BuFont::Cizim> line = BuFont::atlasCiz(*first, 0, kLine);
  if (!line) return 1;
  const BuFont::Sorgu query{kLine, line->g, *BuFont::kutu(line->g), {}};
  BuFont finder;
  const std::int64_t before = peakResidentBytes();
  Stopwatch cold;
  const std::optional<BuFont::Sonuc> result = finder.ara(query, std::nullopt, {}, 0, 15);
  const double coldSeconds = cold.seconds();
  std::vector<double> warm, warmCpu;
  for (int i = 0; i < kWarmSearches; ++i) {
    const double cpu = processCpuSeconds();
    Stopwatch clock;
    (void)finder.ara(query, std::nullopt, {}, 0, 15);
    warm.push_back(clock.seconds());
    warmCpu.push_back(processCpuSeconds() - cpu);
  }
  std::printf("web step for \"%s\" (%zu results, best \"%s\"):\n", kLine,
              result ? result->web.size() : 0,
              result && !result->web.empty()
                  ? finder.webAile(result->web[0].kaynak, result->web[0].no).c_str()
                  : "");
  std::printf("  first search %.2f s (catalogs loaded, slow families measured), then median "
              "%.2f s on %.2f s of processor time (all threads); peak resident memory %.1f MiB "
              "(+%.1f MiB)\n",
              coldSeconds, median(warm), median(warmCpu), mebibytes(peakResidentBytes()),
              mebibytes(peakResidentBytes() - before));
  return 0;
}
