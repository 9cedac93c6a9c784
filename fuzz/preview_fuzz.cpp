// Arbitrary font bytes drawn as the window's list draws a preview line and
// as the image finder draws a candidate: whatever the bytes, drawing ends
// with a picture or a failure, never an exception or a crash, and every
// picture is as large as it says.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "finder/bufont.hpp"
#include "platform/preview_line.hpp"
#include "platform/text_drawing.hpp"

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
