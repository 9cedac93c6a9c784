// Looking into an outline catalog file (the "webdizin" and "katalog"
// resources, or one being built): its em, characters and families.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/table.hpp"
#include "platform/utf8.hpp"
#include "webcatalog/web_dizin.hpp"

namespace glifora::cli {

namespace {

// A character as text, or U+XXXX when it is no printable scalar value.
std::string character(std::uint32_t c) {
  std::string out;
  // The ranges are the C0 controls, DEL with the C1 controls, the surrogates, and values past the
  // end of Unicode. A line feed becomes "U+000A", so it cannot break the line of characters that
  // info() prints.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    // Room for the longest case: "U+", eight hex digits of a 32-bit value and the terminating zero
    // make 11.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", c);
    return code;
  }
  utf8Ekle(out, c);
  return out;
}

// Reads operands.front() unchecked, relying on the table below to demand exactly one operand.
int info(const Arguments& arguments) {
  const std::filesystem::path file = arguments.operands.front();
  std::error_code error;
  // The overload with an error code does not throw; a path that cannot be examined counts as no
  // file.
  if (!std::filesystem::is_regular_file(file, error)) return fail(file.string() + ": no such file");
  const std::shared_ptr<const WebDizin> dizin = WebDizin::yukle(file);
  if (!dizin) {
    return fail(file.string() + ": not a readable catalog (damaged, cut short or of another format)");
  }
  std::cout << "em: " << dizin->em() << '\n';
  std::cout << "characters: " << dizin->harfler().size() << '\n';
  std::string characters;
  for (std::uint32_t c : dizin->harfler()) characters += character(c);
  if (!characters.empty()) std::cout << characters << '\n';
  // A family's styles are faces of one name, one after another.
  std::set<std::string> families;
  // The set keeps each name once, so a family with four styles adds one here and four to the face
  // count.
  for (const WebDizin::Font& font : dizin->fontlar()) families.insert(font.aile);
  std::cout << "families: " << families.size() << '\n';
  std::cout << "faces: " << dizin->fontlar().size() << '\n';
  std::vector<std::vector<std::string>> rows;
  for (const WebDizin::Font& font : dizin->fontlar()) {
    std::size_t glyphs = 0;
    // A character without a glyph is marked by GLIFSIZ in place of its advance, and each
    // comparison adds 0 or 1: advances 500, GLIFSIZ, 620 count as 2.
    for (std::uint16_t advance : font.ilerleme) glyphs += advance != WebDizin::GLIFSIZ;
    rows.push_back({font.aile, font.tur, std::to_string(font.agirlik), font.italik ? "italic" : "upright",
                    std::to_string(glyphs)});
  }
  // A catalog without faces prints its figures but no table headings.
  if (!rows.empty()) {
    printTable(std::cout, {{"FAMILY"}, {"CATEGORY"}, {"WEIGHT", true}, {"STYLE"}, {"GLYPHS", true}},
               rows);
  }
  return kExitOk;
}

}  // namespace

std::vector<Command> catalogCommands() {
  return {
      {.name = "catalog info",
       .synopsis = "FILE",
       .summary = "Show the em, characters and families of an outline catalog file.",
       .details = "FILE is a catalog such as the program's \"webdizin.bin\" or \"katalog.bin\".\n"
                  "Prints its em, its characters, how many families and faces it holds, and\n"
                  "one line per face: the family name, the category, the weight, upright or\n"
                  "italic and how many of the characters the face has a glyph for. A file\n"
                  "that is not a whole catalog exits with 1.",
       .minOperands = 1,
       .maxOperands = 1,
       .run = info},
  };
}

}  // namespace glifora::cli
