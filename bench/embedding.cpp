// What the font embedding costs: the network's memory once loaded, the time
// of a query line's vector, and preparing the prototypes of a library of
// corpus faces (per face and in all) with the size of the cache it leaves.
//
// The cache goes to a throw-away file unless FONTAG_ONBELLEK names one.
//
// Usage: bench_embedding [FACES] (default 1000)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "bench/measure.hpp"
#include "embedding/font_ag.hpp"
#include "finder/bufont.hpp"
#include "library/kayitlar.hpp"
#include "library/kutuphane.hpp"

using namespace glifora;
using namespace glifora::bench;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const std::size_t wanted = argc > 1 ? std::stoul(argv[1]) : 1000;
  const auto corpus = findCorpus("bench_embedding");
  if (!corpus) return 1;
  TempFolder folder("glifora-bench-embedding");
  const fs::path cache = folder.path() / "agvektor.bin";
  ::setenv("FONTAG_ONBELLEK", cache.c_str(), 0);

  std::vector<Yuz> faces;
  for (const std::string& file : fontFiles(*corpus)) {
    for (Yuz y : Kutuphane::oku(file, corpus->string(), std::nullopt, 0, 0)) {
      y.id = std::int64_t(faces.size());
      faces.push_back(std::move(y));
      if (faces.size() == wanted) break;
    }
    if (faces.size() == wanted) break;
  }

  // The query of the finder's test picture; reading it loads the vision
  // module, so what the network adds is measured on its own.
  const std::string picture = std::string(GLIFORA_TESTDATA) + "/images/satir.png";
  const auto g = BuFont::gorselOku(picture);
  const auto s = g ? BuFont::sorgu(*g) : std::nullopt;
  if (!s) {
    std::fprintf(stderr, "bench_embedding: no text read from %s\n", picture.c_str());
    return 1;
  }
  const std::int64_t before = residentBytes();
  Stopwatch loading;
  FontAg& ag = FontAg::shared();
  if (!ag.hazir()) {
    std::fprintf(stderr, "bench_embedding: no embedding network (fontag.onnx or FONTAG_MODEL)\n");
    return 1;
  }
  const FontAg::Gri gri{s->g.w, s->g.h, s->g.p.data()};
  const FontAg::Kutu kutu{s->k.x, s->k.y, s->k.w, s->k.h};
  ag.sorguGom(gri, kutu);  // the network allocates its buffers on the first run
  std::printf("network: loaded and run once in %.2f s, +%.1f MiB resident\n", loading.seconds(),
              mebibytes(residentBytes() - before));

  std::vector<double> times;
  for (int i = 0; i < 20; ++i) {
    Stopwatch one;
    ag.sorguGom(gri, kutu);
    times.push_back(one.seconds() * 1000);
  }
  std::printf("query line \"%s\": vector in %.1f ms (median of 20, min %.1f)\n", s->metin.c_str(),
              median(times), minimum(times));

  BuFont bufont;
  const std::vector<Yuz> single = BuFont::tekler(faces);
  Stopwatch fontTime;
  const auto fonts = bufont.fontlariYukle(single);
  const double fontSeconds = fontTime.seconds();
  const double cpu = processCpuSeconds();
  Stopwatch preparing;
  const auto prototypes = bufont.agPrototipler(single, fonts, true);
  const double seconds = preparing.seconds();
  const double cpuSeconds = processCpuSeconds() - cpu;
  std::size_t made = 0;
  for (const auto& p : prototypes) made += p.has_value();
  std::error_code ec;
  const auto bytes = fs::file_size(cache, ec);
  std::printf("library of %zu faces (%zu distinct): fonts opened in %.2f s; %zu prototypes in "
              "%.1f s (%.1f ms per face, %.1f processor s), cache %.0f KiB\n",
              faces.size(), single.size(), fontSeconds, made, seconds,
              1000 * seconds / double(std::max<std::size_t>(made, 1)), cpuSeconds,
              ec ? 0.0 : double(bytes) / 1024);
  std::printf("peak resident: %.0f MiB\n", mebibytes(peakResidentBytes()));
  return 0;
}
