// A face's preview line as a PNG, drawn as the application's list draws it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "platform/font_file.hpp"
#include "platform/preview_line.hpp"

namespace glifora::cli {

namespace {

// "4 to 500".
std::string rangeText(const platform::PreviewRange& range) {
  // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
  std::ostringstream out;
  out << range.low << " to " << range.high;
  return out.str();
}

// Starts from PreviewLine's defaults and overwrites only what an option gives. All options are
// checked before drawing, and the output file is opened only once a picture exists, so a failed
// draw leaves an existing file as it was. Needs one operand, which minOperands below declares.
int preview(const Arguments& arguments) {
  platform::PreviewLine line;
  line.path = arguments.operands.front();
  std::error_code error;
  // The error_code overload reports failure as false instead of throwing; a directory is refused
  // here too.
  if (!std::filesystem::is_regular_file(line.path, error)) return fail(line.path + ": no such file");
  line.text = arguments.value("--text").value_or("The quick brown fox jumps over the lazy dog");
  // Ties an option to its accepted range and the variable it sets, so the three numeric options
  // share one check and one message.
  struct Limit {
    const char* option;
    platform::PreviewRange range;
    double* out;
  };
  // The table writes through double pointers, so the width passes through a double; starting from
  // maxWidth keeps the default when --width is absent.
  double width = line.maxWidth;
  for (const Limit& limit : {Limit{"--size", platform::kPreviewSizes, &line.size},
                             Limit{"--scale", platform::kPreviewScales, &line.scale},
                             Limit{"--width", platform::kPreviewWidths, &width}}) {
    if (auto text = arguments.value(limit.option)) {
      auto value = limit.range.read(*text);
      if (!value) {
        return fail(std::string("preview: ") + limit.option + " needs a number from " +
                    rangeText(limit.range));
      }
      *limit.out = *value;
    }
  }
  // The conversion drops any fraction: 640.7 becomes 640.
  line.maxWidth = int(width);
  if (auto colour = arguments.value("--colour")) {
    auto value = platform::readPreviewColour(*colour);
    if (!value) return fail("preview: --colour needs six hexadecimal digits (RRGGBB)");
    line.colour = *value;
  }
  if (auto ps = arguments.value("--ps")) {
    auto index = platform::faceIndexNamed(line.path, *ps);
    // Tests whether a face was found, not the index itself, so index 0 is a valid answer.
    if (!index) return fail(line.path + ": no face named " + *ps);
    line.faceIndex = *index;
  }
  const platform::PreviewPicture picture = platform::drawPreviewLine(line);
  if (picture.failure == platform::PreviewFailure::unreadable) {
    return fail(line.path + ": not a font file FreeType can read");
  }
  if (picture.failure == platform::PreviewFailure::nothingInked) {
    return fail(line.path + ": the face leaves no ink for this text");
  }
  // Catches every failure not named above, so a new PreviewFailure value would get this message
  // until it has a test of its own.
  if (picture.failure) return fail(line.path + ": the face is too costly to draw");
  const std::vector<std::uint8_t>& png = picture.png;
  const auto out = arguments.value("--out");
  // PNG bytes would garble a terminal. Redirected or piped output passes.
  if (!out && ::isatty(STDOUT_FILENO)) return fail("preview: give --out FILE.png or send the output elsewhere");
  std::ofstream file;
  if (out) {
    // Opening empties an existing file. Binary mode keeps the bytes unchanged on platforms where
    // text mode translates line ends.
    file.open(*out, std::ios::binary);
    if (!file) return fail("cannot write " + *out);
  }
  // A reference to either stream; `file` is declared outside the block above so that it is still
  // open here.
  std::ostream& stream = out ? file : std::cout;
  // Written by length, since PNG data contains zero bytes.
  stream.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  // A write error may show only when the buffer is emptied, so the flush comes before the test.
  // main checks std::cout alone, so a failure on the --out file has to be caught here.
  stream.flush();
  if (!stream) return fail("cannot write the picture");
  return kExitOk;
}

}  // namespace

// The names in valueOptions must match those preview() looks up. The ranges and defaults in the
// details are typed by hand, so a change to the platform limits or to PreviewLine's defaults needs
// one here too.
std::vector<Command> previewCommands() {
  return {
      {.name = "preview",
       .synopsis = "FILE [--ps NAME] [--text TEXT] [--size PX] [--scale N] [--width PX] "
                   "[--colour RRGGBB] [--out FILE.png]",
       .summary = "Draw a line of text in a font file's face as a PNG, as the window's list does.",
       .details = "  --ps NAME       the face with this PostScript name (a face of a collection,\n"
                  "                  a named instance); the file's first face by default\n"
                  "  --text TEXT     the sample text (default: the quick brown fox)\n"
                  "  --size PX       the em in pixels, 4 to 500 (default 40)\n"
                  "  --scale N       device pixels per pixel, 0.5 to 4 (default 1)\n"
                  "  --width PX      text beyond this width is cut, 16 to 4096 (default 1280)\n"
                  "  --colour RRGGBB the text's colour (default 000000)\n"
                  "  --out FILE.png  where to write; standard output by default\n"
                  "Characters the face lacks are drawn in the desktop's sans-serif font.\n"
                  "The picture is taller than the line where ink reaches beyond it, by the\n"
                  "same amount above and below.\n"
                  "Exit status: 1 when the file is no font FreeType can read, the text leaves\n"
                  "no ink in the face, or the face is too costly to draw.",
       .valueOptions = {"--ps", "--text", "--size", "--scale", "--width", "--colour", "--out"},
       .minOperands = 1,
       .maxOperands = 1,
       .run = preview},
  };
}

}  // namespace glifora::cli
