// Cost of drawing the library list's previews: the sample text in each of
// the first 1,000 corpus files at the list's default size (40 pixels) and at
// twice the pixels (a HiDPI screen), as the window draws them for its rows.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "bench/measure.hpp"
#include "platform/preview_line.hpp"

int main() {
  using namespace glifora;
  using namespace glifora::bench;
  const auto corpus = findCorpus("bench_drawing");
  if (!corpus) return 1;
  std::vector<std::string> files = fontFiles(*corpus);
  if (files.size() > 1000) files.resize(1000);
  std::printf("%zu corpus files\n", files.size());
  for (double scale : {1.0, 2.0}) {
    std::vector<double> ms;
    std::size_t bytes = 0, failed = 0;
    Stopwatch all;
    for (const std::string& file : files) {
      Stopwatch one;
      const auto png = platform::drawPreviewLine(
          {.path = file, .text = "The quick brown fox jumps over the lazy dog", .size = 40,
           .scale = scale, .colour = 0x1D2330});
      if (!png) {
        ++failed;
        continue;
      }
      ms.push_back(one.seconds() * 1000);
      bytes += png.png.size();
    }
    if (ms.empty()) continue;
    std::sort(ms.begin(), ms.end());
    std::printf("scale %.0f: %zu previews (%zu files not drawn) in %.2f s; per preview median %.2f ms,"
                " p95 %.2f ms, max %.2f ms; PNG %.1f KiB on average\n",
                scale, ms.size(), failed, all.seconds(), median(ms),
                ms[ms.size() * 95 / 100], ms.back(), double(bytes) / 1024 / double(ms.size()));
  }
  return 0;
}
