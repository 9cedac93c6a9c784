// How many corpus faces a list preview cuts: accented capitals and deep
// descenders ("ĞİÂ Ği" and "Ğgjpqy") drawn in every regular face of the
// corpus that has all the Turkish letters, at the list's default size, and
// counted when their ink touches the top or the bottom edge of the picture.
// The faces that touch are listed by name.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "platform/font_file.hpp"
#include "platform/preview_line.hpp"

namespace {

// Whether the first or the last row of the PNG holds ink: 1 top, 2 bottom.
int touchedEdges(const std::vector<std::uint8_t>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return 0;
  image.format = PNG_FORMAT_GA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return 0;
  const std::size_t w = image.width, h = image.height;
  auto inked = [&](std::size_t y) {
    for (std::size_t x = 0; x < w; ++x) {
      if (pixels[(y * w + x) * 2 + 1] > 32) return true;
    }
    return false;
  };
  return (inked(0) ? 1 : 0) | (h > 1 && inked(h - 1) ? 2 : 0);
}

}  // namespace

int main() {
  using namespace glifora;
  const auto corpus = bench::findCorpus("bench_preview_edges");
  if (!corpus) return 1;
  const std::u32string turkish = U"çÇğĞıİöÖşŞüÜ";
  int faces = 0, touching = 0;
  for (const std::string& file : bench::fontFiles(*corpus)) {
    for (const platform::FontFace& face : platform::FontFace::openAll(file, 1000)) {
      if (face.styleName() != "Regular") continue;
      bool all = true;
      for (char32_t c : turkish) all = all && face.glyphIndex(c) != 0;
      if (!all) continue;
      auto index = platform::faceIndexNamed(file, face.postScriptName());
      ++faces;
      int edges = 0;
      for (const char* text : {"ĞİÂ Ği", "Ğgjpqy"}) {
        const auto png = platform::drawPreviewLine(
            {.path = file, .faceIndex = index.value_or(0), .text = text, .size = 40});
        if (png) edges |= touchedEdges(png.png);
      }
      if (edges == 0) continue;
      ++touching;
      std::printf("  %-40s %s\n", face.fullName().c_str(),
                  edges == 3 ? "top, bottom" : edges == 1 ? "top" : "bottom");
    }
  }
  std::printf("%d of %d regular faces with every Turkish letter touch an edge\n", touching, faces);
  return 0;
}
