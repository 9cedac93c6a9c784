// Arbitrary font bytes drawn as the window's list draws a preview line, as
// the image finder draws a candidate and as the glyph grid draws an atlas,
// and read as the details panel and the scan's own-script sample read them:
// whatever the bytes, each ends with a result or a failure, never an
// exception or a crash, and every picture is as large as it says.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "finder/bufont.hpp"
#include "library/kendi_ornegi.hpp"
#include "platform/face_details.hpp"
#include "platform/font_file.hpp"
#include "platform/glyph_atlas.hpp"
#include "platform/glyph_list.hpp"
#include "platform/preview_line.hpp"
#include "platform/vision/text_drawing.hpp"

namespace {

// The drawings read a file: the input goes to one that lives as long as
// the process.
const std::string& fontFile() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "glifora-preview-fuzz-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) std::abort();
    ::close(fd);
    std::atexit([] { ::unlink(fontFile().c_str()); });
    return pattern;
  }();
  return path;
}

void write(const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(fontFile().c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  write(data, size);
  using glifora::platform::PreviewLine;
  for (const PreviewLine& line : {PreviewLine{.path = fontFile(), .text = "ĞİÂ Ği AVgj", .size = 40},
                                  PreviewLine{.path = fontFile(), .text = "fi ﬁ مرحبا", .size = 120,
                                              .scale = 2, .maxWidth = 300}}) {
    const glifora::platform::PreviewPicture picture = glifora::platform::drawPreviewLine(line);
    if (picture && (picture.png.size() < 8 || picture.png[1] != 'P' || picture.height < 1 ||
                    picture.margin < 0)) {
      std::abort();
    }
  }
  glifora::platform::readFaceDetails(fontFile(), 0);
  if (auto list = glifora::platform::listGlyphs(fontFile(), 0, 0, 64)) {
    for (const auto& glyph : list->glyphs) {
      if (glyph.characters.size() != glyph.characterNames.size()) std::abort();
    }
  }
  if (auto atlas = glifora::platform::drawGlyphAtlas({.path = fontFile(), .count = 40, .cell = 24})) {
    if (atlas->size() < 8 || (*atlas)[1] != 'P') std::abort();
  }
  for (const auto& face : glifora::platform::FontFace::openAll(fontFile(), 1000)) {
    const glifora::KendiOrnegi own = glifora::kendiOrnegi(face);
    if (own.ornek.empty() != own.yazi.empty()) std::abort();
  }
  if (auto font = glifora::platform::DrawingFont::open(fontFile(), "", 48)) {
    for (const char* text : {"Hamburgefonts", "ĞİÂ Ği"}) {
      if (auto drawing = glifora::BuFont::adayCiz(*font, text)) {
        const auto& g = drawing->g;
        if (g.w < 1 || g.h < 1 || g.p.size() != std::size_t(g.w * g.h)) std::abort();
      }
    }
  }
  return 0;
}
