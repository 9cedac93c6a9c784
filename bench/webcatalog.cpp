// Outline catalogs: writing one from the corpus's fonts (one family per
// file), its size on disk and inflated, loading it, and drawing a sample line
// of every family the way the finder does (metinYolu at 64 pixels, filled
// into a grey bitmap), beside DrawingFont drawing the same line from the
// font file. Drawing times are processor seconds of the thread, which a busy
// machine does not inflate; encoding and loading spread over all cores, so
// they are given as processor seconds of the process and as wall-clock time.
//
// Usage: bench_webcatalog [FAMILIES]   (default 500)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "bench/measure.hpp"
#include "platform/font_file.hpp"
#include "platform/path.hpp"
#include "platform/vision/text_drawing.hpp"
#include "webcatalog/web_dizin.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;

constexpr std::uint16_t kEm = 1000;
constexpr double kSize = 64, kMargin = 20;
constexpr double kSlow = 0.1;  // the finder leaves out families slower than this
const std::string kSample = "Hamburgefonstiv";

}  // namespace

int main(int argc, char** argv) {
  const std::size_t wanted = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 500;
  const auto corpus = findCorpus("bench_webcatalog");
  if (!corpus) return 1;
  std::vector<WebDizin::KodlanacakAile> families;
  for (const std::string& file : fontFiles(*corpus)) {
    if (families.size() == wanted) break;
    // Fonts for Latin text, as the catalogs hold.
    const auto face = platform::FontFace::open(file, 0, kEm);
    if (!face || !face->glyphIndex(U'H') || !face->glyphIndex(U'v')) continue;
    families.push_back({file, "", 400, {file}, 0});
  }
  std::printf("families: %zu (em %d)\n", families.size(), kEm);

  const double encodeStart = processCpuSeconds();
  const auto deflated = WebDizin::kodla(families, kEm);
  if (!deflated) return 1;
  std::printf("encode: %.2f s of processor time, %.2f MiB on disk\n", processCpuSeconds() - encodeStart,
              mebibytes(std::int64_t(deflated->size())));

  const std::string_view bytes(reinterpret_cast<const char*>(deflated->data()), deflated->size());
  std::vector<double> loads, loadWalls;
  std::shared_ptr<const WebDizin> catalog;
  for (int i = 0; i < 5; ++i) {
    const double start = processCpuSeconds();
    Stopwatch wall;
    catalog = WebDizin::yukleBaytlar(bytes);
    loadWalls.push_back(wall.seconds());
    loads.push_back(processCpuSeconds() - start);
  }
  if (!catalog) return 1;
  std::size_t glyphs = 0;
  for (const WebDizin::Font& f : catalog->fontlar()) {
    for (std::uint16_t advance : f.ilerleme) glyphs += advance != WebDizin::GLIFSIZ;
  }
  std::printf("load (inflate and parse): median %.1f ms of processor time, %.1f ms wall-clock, %.2f MiB "
              "inflated, %.1f glyphs per family\n",
              median(loads) * 1e3, median(loadWalls) * 1e3, mebibytes(std::int64_t(catalog->ham().size())),
              double(glyphs) / double(catalog->fontlar().size()));

  std::vector<double> fromCatalog, fromFile;
  std::size_t slow = 0;
  for (std::size_t i = 0; i < catalog->fontlar().size(); ++i) {
    const double start = threadCpuSeconds();
    const double d = catalog->des(i, kSize), a = catalog->asc(i, kSize);
    const WebDizin::MetinYolu line = catalog->metinYolu(i, kSample, kSize, kMargin, d + kMargin);
    const auto pixels = platform::fillGrey(line.yol, int(line.genislik + 2 * kMargin),
                                           int(d + a + 2 * kMargin));
    fromCatalog.push_back(threadCpuSeconds() - start);
    slow += fromCatalog.back() > kSlow;

    const double fileStart = threadCpuSeconds();
    const auto font = platform::DrawingFont::open(families[i].dosyalar[0], "", kSize);
    if (!font) continue;
    std::vector<platform::DrawingFont::Placed> placed;
    double x = kMargin;
    for (const auto& g : font->glyphs(std::u16string(kSample.begin(), kSample.end()))) {
      placed.push_back({g.data, x, kMargin + font->descent()});
      x += g.advance;
    }
    const int w = int(x + kMargin), h = int(font->ascent() + font->descent() + 2 * kMargin);
    std::vector<std::uint8_t> grey(std::size_t(std::max(w, 1)) * std::max(h, 1), 255);
    font->draw(placed, w, h, grey.data());
    fromFile.push_back(threadCpuSeconds() - fileStart);
  }
  std::printf("draw \"%s\" at %g px from the catalog: median %.3f ms, slowest %.3f ms, %zu over %.1f s\n",
              kSample.c_str(), kSize, median(fromCatalog) * 1e3,
              *std::max_element(fromCatalog.begin(), fromCatalog.end()) * 1e3, slow, kSlow);
  std::printf("the same from the font file (DrawingFont, opening it included): median %.3f ms\n",
              median(fromFile) * 1e3);
  std::printf("peak resident: %.1f MiB\n", mebibytes(peakResidentBytes()));
  return 0;
}
