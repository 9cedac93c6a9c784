// What a face's details panel costs: reading the details of a ~3,300-glyph
// face (Noto Sans) — names, scripts and blocks of every mapped character,
// fontconfig's languages, layout features, axes — alone and as the bridge's
// whole reply object, first time and then warm; the same for a 65,000-glyph
// CJK face; and its glyph grid there: atlas pages of 256 glyphs (the
// glifora://g/ host) from all over the face, and glyph lists of 1,024.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/measure.hpp"
#include "library/yuz_bilgisi.hpp"
#include "platform/face_details.hpp"
#include "platform/glyph_atlas.hpp"
#include "platform/glyph_list.hpp"
#include "platform/test_fonts.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;

template <typename Work>
void time(const char* what, int runs, Work work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    Stopwatch one;
    work();
    ms.push_back(one.seconds() * 1000);
  }
  std::printf("  %-44s first %.2f ms, median %.2f ms, fastest %.2f ms (%d runs)\n", what, ms.front(),
              median(ms), minimum(ms), runs);
}

}  // namespace

int main() {
  const std::string sans = platform::systemFontFile("Noto Sans").string();
  if (sans.empty()) {
    std::fprintf(stderr, "bench_details: needs Noto Sans (fonts-noto-core)\n");
    return 1;
  }
  Stopwatch cold;
  const auto details = platform::readFaceDetails(sans, 0);
  const double coldMs = cold.seconds() * 1000;
  if (!details) return 1;
  std::printf("details of %s: %lld glyphs, %zu scripts, %zu blocks, %zu languages, %zu features\n",
              sans.c_str(), static_cast<long long>(details->glyphCount), details->scripts.size(),
              details->blocks.size(), details->languages.size(), details->features.size());
  std::printf("  %-44s %.2f ms (the process's first font)\n", "platform::readFaceDetails, first", coldMs);
  time("platform::readFaceDetails", 30, [&] { platform::readFaceDetails(sans, 0); });
  Yuz yuz;
  yuz.yol = sans;
  yuz.ps = "NotoSans-Regular";
  yuz.aile = "Noto Sans";
  yuz.stil = "Regular";
  time("yuzBilgisi (the bridge's reply object)", 30, [&] { yuzBilgisi(yuz); });

  // The largest faces there are: a CJK collection's face of 65,000 glyphs.
  const std::string cjk = platform::systemFontFile("Noto Sans CJK JP").string();
  if (!cjk.empty()) {
    const auto big = platform::readFaceDetails(cjk, 0);
    std::printf("details of %s: %lld glyphs\n", cjk.c_str(), big ? static_cast<long long>(big->glyphCount) : 0LL);
    time("platform::readFaceDetails", 10, [&] { platform::readFaceDetails(cjk, 0); });
    const std::int64_t glyphs = big ? big->glyphCount : 0;
    for (int cell : {48, 96}) {
      std::vector<double> ms;
      std::size_t bytes = 0;
      // Pages spread over the whole face, as a grid scrolled from top to bottom.
      for (std::int64_t first = 0; first < glyphs; first += glyphs / 40 / 256 * 256 + 256) {
        Stopwatch one;
        const auto png = platform::drawGlyphAtlas({.path = cjk, .first = first, .count = 256, .cell = cell});
        ms.push_back(one.seconds() * 1000);
        bytes += png ? png->size() : 0;
      }
      std::sort(ms.begin(), ms.end());
      std::printf("  atlas of 256 glyphs at %3d px cells          median %.1f ms, p95 %.1f ms, max %.1f ms"
                  " (%zu pages), PNG %.0f KiB on average\n",
                  cell, median(ms), ms[std::size_t(0.95 * double(ms.size() - 1))], ms.back(), ms.size(),
                  double(bytes) / double(ms.size()) / 1024);
    }
    time("glyph list of 1,024 (names, code points)", 10,
         [&] { platform::listGlyphs(cjk, 0, glyphs / 2, platform::kMaxGlyphListCount); });
  }
  return 0;
}
