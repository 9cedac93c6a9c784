// What one face holds: its details (names, file, coverage, features, axes)
// and its glyphs drawn as pictures.
//
// The JSON form of `info` is the object the window's details panel gets.
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/json_text.hpp"
#include "cli/table.hpp"
#include "library/kutuphane.hpp"
#include "library/yuz_bilgisi.hpp"
#include "platform/glyph_atlas.hpp"
#include "platform/glyph_list.hpp"

namespace glifora::cli {

namespace {

using nlohmann::json;

// The whole text has to be a non-negative number, so "7x", "-1" and an empty text give nothing.
// glyphs also reads --cell with it, so it must not gain checks that fit only ids.
std::optional<std::int64_t> faceId(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

// The live face named on the command line; nothing after saying why.
std::optional<Yuz> liveFace(const std::string& operand, const char* command, int& status) {
  // status is written only on failure: a malformed ID is a usage error, while a well-formed one
  // that names no live face gets the status fail returns. Callers return that status when no face
  // comes back.
  const auto id = faceId(operand);
  if (!id) {
    std::cerr << "glifora-cli: " << command << ": ID must be a face id (see glifora-cli list)\n";
    status = kExitUsage;
    return std::nullopt;
  }
  std::optional<Yuz> face = Kutuphane::shared().yuz(*id);
  // A face can still be found by its id while olu() is true; it is then treated just like an
  // unknown id.
  if (!face || face->olu()) {
    status = fail("no live face with id " + std::to_string(*id));
    return std::nullopt;
  }
  return face;
}

// Default stream formatting drops trailing zeros and keeps six significant digits: 400.0 prints as
// "400" and 62.5 as "62.5".
std::string number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// Each item has to be a string, since get throws on another type. An empty list gives an empty
// text.
std::string joined(const json& list, const std::string& separator) {
  std::string out;
  for (const json& item : list) {
    if (!out.empty()) out += separator;
    out += item.get<std::string>();
  }
  return out;
}

// "Latin 8, Common 1"
std::string counts(const json& list) {
  std::string out;
  for (const json& item : list) {
    if (!out.empty()) out += ", ";
    out += item["ad"].get<std::string>() + " " + std::to_string(item["sayi"].get<std::int64_t>());
  }
  return out;
}

// Keys read through the text helper, and the collection index, may be absent and then add nothing;
// bicim falls back to an empty text. The others are read with operator[] on a const object, which
// does not tolerate a missing key, so yuzBilgisi has to supply them even when they are empty.
void printDetails(const json& b) {
  std::vector<std::vector<std::string>> rows;
  auto text = [&](const char* label, const char* key) {
    if (b.contains(key)) rows.push_back({label, b[key].get<std::string>()});
  };
  text("Family", "aile");
  text("Style", "stil");
  text("Full name", "tamAd");
  text("PostScript name", "ps");
  text("Typographic family", "tipAile");
  text("Typographic style", "tipStil");
  text("Version", "surum");
  text("Designer", "tasarimci");
  text("Designer URL", "tasarimciAdres");
  text("Manufacturer", "uretici");
  text("Vendor ID", "satici");
  text("Copyright", "telif");
  text("Licence", "lisans");
  text("Licence URL", "lisansAdres");
  text("Description", "aciklama");
  text("File", "yol");
  std::string format = b.value("bicim", "");
  // The format cell is built in pieces, so a variable face in a collection reads like "X, face 1
  // of a collection, variable", with the index printed as stored.
  if (b.contains("koleksiyonSirasi")) {
    format += ", face " + std::to_string(b["koleksiyonSirasi"].get<std::int64_t>()) + " of a collection";
  }
  if (b["degisken"].get<bool>()) format += ", variable";
  rows.push_back({"Format", format});
  rows.push_back({"Size", std::to_string(b["boyut"].get<std::int64_t>()) + " bytes"});
  rows.push_back({"Glyphs", std::to_string(b["glifSayisi"].get<std::int64_t>())});
  rows.push_back({"Units per em", std::to_string(b["birimEm"].get<std::int64_t>())});
  rows.push_back({"Scripts", counts(b["yazilar"])});
  rows.push_back({"Blocks", counts(b["bloklar"])});
  std::string turkish = b["tr"].get<std::string>();
  if (!b["eksik"].get<std::string>().empty()) turkish += " (missing " + b["eksik"].get<std::string>() + ")";
  rows.push_back({"Turkish", turkish});
  rows.push_back({"Languages", joined(b["diller"], " ")});
  rows.push_back({"Features", joined(b["ozellikler"], " ")});
  // One row for each axis, such as "wght Weight 100 to 900, default 400"; a face without axes adds
  // none.
  for (const json& axis : b["eksenler"]) {
    rows.push_back({"Axis", axis["etiket"].get<std::string>() + " " + axis["ad"].get<std::string>() + " " +
                                number(axis["en"]) + " to " + number(axis["cok"]) + ", default " +
                                number(axis["varsayilan"])});
  }
  for (const json& instance : b["ornekler"]) {
    std::string coordinates;
    // Joins the axis settings with spaces: wdth 100 and wght 700 become "wdth=100 wght=700".
    for (const auto& [tag, value] : instance["koordinatlar"].items()) {
      coordinates += (coordinates.empty() ? "" : " ") + tag + "=" + number(value);
    }
    rows.push_back({"Instance", instance["ad"].get<std::string>() + " (" + coordinates + ")"});
  }
  // The labels are a column of their own; the values are the table's last.
  printTable(std::cout, {{"FIELD"}, {"VALUE"}}, rows);
}

// Both forms come from the one object yuzBilgisi returns: --json prints it whole, and printDetails
// picks its rows from it.
int info(const Arguments& arguments) {
  const bool asJson = arguments.has("--json");
  int status = kExitOk;
  const std::optional<Yuz> face = liveFace(arguments.operands.front(), "info", status);
  if (!face) return status;
  const std::optional<json> details = yuzBilgisi(*face);
  if (!details) return fail(face->yol + ": the font file cannot be read");
  if (asJson) {
    std::cout << jsonText(*details) << '\n';
  } else {
    printDetails(*details);
  }
  return kExitOk;
}

constexpr int kDefaultCell = 64;

// A glyph's file: its id, and its name where the font has one, kept to the
// characters file names take everywhere.
std::string glyphFileName(std::uint32_t id, const std::string& name) {
  // %05u pads to five digits, so file names sort in glyph order up to 99999. A 32-bit id has at
  // most ten digits, which fit the 16 characters together with the closing zero.
  char number[16];
  std::snprintf(number, sizeof number, "%05u", unsigned(id));
  std::string file = number;
  if (!name.empty()) {
    file += '-';
    // Works on bytes, so a UTF-8 character outside ASCII becomes one underscore for each of its
    // bytes. Glyph 7 named "f/i" gives "00007-f_i.png"; names that become alike this way still
    // differ by their id.
    for (char c : name) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '.' || c == '_' || c == '-';
      file += plain ? c : '_';
    }
  }
  return file + ".png";
}

// Lists the glyphs a page at a time and writes a picture for each before asking for the next page.
// The first failure ends the run, and the files already written stay in the folder.
int writeGlyphFiles(const Yuz& face, long faceIndex, int cell, const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The folder itself is tested, not the result of create_directories, because that returns false
  // for a folder that already exists.
  if (!std::filesystem::is_directory(folder, error)) return fail("cannot make the folder " + folder.string());
  std::int64_t written = 0;
  // first advances by the page size, not by the number of glyphs received. With pages of 100 and
  // 250 glyphs it takes 0, 100 and 200, then stops because 200 + 100 reaches 250. An empty page
  // also ends the loop, even if glyphCount promises more.
  for (std::int64_t first = 0;; first += platform::kMaxGlyphListCount) {
    const auto page = platform::listGlyphs(face.yol, faceIndex, first, platform::kMaxGlyphListCount);
    if (!page) return fail(face.yol + ": the font file cannot be read");
    for (const platform::GlyphEntry& glyph : page->glyphs) {
      // An atlas of one cell that starts at the glyph is that glyph's own picture.
      const auto png = platform::drawGlyphAtlas(
          {.path = face.yol, .faceIndex = faceIndex, .first = glyph.id, .count = 1, .cell = cell});
      if (!png) return fail(face.yol + ": glyph " + std::to_string(glyph.id) + " cannot be drawn");
      const std::filesystem::path file = folder / glyphFileName(glyph.id, glyph.name);
      std::ofstream out(file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
      // One test covers both opening and writing, since a stream that failed to open stays failed.
      if (!out) return fail("cannot write " + file.string());
      ++written;
    }
    if (page->glyphs.empty() || first + platform::kMaxGlyphListCount >= page->glyphCount) break;
  }
  std::cout << written << " glyphs in " << folder.string() << '\n';
  return kExitOk;
}

int glyphs(const Arguments& arguments) {
  const auto out = arguments.value("--out");
  const auto sheet = arguments.value("--sheet");
  // The two sides are equal when both options are given or neither is; exactly one has to be
  // present.
  if (!out == !sheet) {
    std::cerr << "glifora-cli: glyphs: give either --out DIR or --sheet FILE.png\n";
    return kExitUsage;
  }
  int cell = kDefaultCell;
  if (const auto value = arguments.value("--cell")) {
    const auto parsed = faceId(*value);
    // The range is tested on the 64-bit value, so the conversion to int below cannot cut off a
    // large number.
    if (!parsed || *parsed < platform::kMinAtlasCell || *parsed > platform::kMaxAtlasCell) {
      std::cerr << "glifora-cli: glyphs: --cell needs a whole number from " << platform::kMinAtlasCell
                << " to " << platform::kMaxAtlasCell << '\n';
      return kExitUsage;
    }
    cell = int(*parsed);
  }
  int status = kExitOk;
  // Looked up after the options, so a bad option is reported first even when the ID is wrong too.
  const std::optional<Yuz> face = liveFace(arguments.operands.front(), "glyphs", status);
  if (!face) return status;
  const long faceIndex = yuzSirasi(*face);
  if (out) return writeGlyphFiles(*face, faceIndex, cell, *out);
  if (!platform::writeGlyphSheet(face->yol, faceIndex, cell, 0x000000, *sheet)) {
    return fail("cannot draw the glyphs of " + face->yol + " into " + *sheet);
  }
  return kExitOk;
}

}  // namespace

std::vector<Command> faceCommands() {
  return {
      {.name = "info",
       .synopsis = "ID [--json]",
       .summary = "Show what face ID holds: names, file, coverage, features and axes.",
       .details = "Reads the face's file: its names (family, style, typographic family,\n"
                  "version, designer, manufacturer, vendor, copyright, licence,\n"
                  "description), format, size, glyph count and units per em, the Unicode\n"
                  "scripts and blocks it covers, its Turkish coverage, the languages\n"
                  "fontconfig finds it supports, its OpenType layout features, and its\n"
                  "variation axes and named instances.\n"
                  "  --json  one JSON object, as the window's details panel gets it\n"
                  "Exit status: 1 when ID is not a live face or its file cannot be read.",
       .flags = {"--json"},
       .minOperands = 1,
       .maxOperands = 1,
       .run = info},
      {.name = "glyphs",
       .synopsis = "ID (--out DIR | --sheet FILE.png) [--cell PX]",
       .summary = "Draw every glyph of face ID, mapped or not, as PNG pictures.",
       .details = "Each glyph is scaled to fit a square cell, centred on its advance, its\n"
                  "baseline at 80 % of the cell, black on a transparent ground, as the\n"
                  "window's glyph grid shows it.\n"
                  "  --out DIR       one PNG per glyph, named by glyph id and glyph name\n"
                  "                  (00042-uni011E.png)\n"
                  "  --sheet FILE    one PNG of every glyph, 16 to a row\n"
                  "  --cell PX       the cell's side, 16 to 128 pixels (default 64)\n"
                  "Exit status: 1 when ID is not a live face or its file cannot be read.",
       .valueOptions = {"--out", "--sheet", "--cell"},
       .minOperands = 1,
       .maxOperands = 1,
       .run = glyphs},
  };
}

}  // namespace glifora::cli
