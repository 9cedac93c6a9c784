// Commands on font embeddings: the library faces that look most like a face,
// and building a DaFont index from a folder of fonts.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/json_text.hpp"
#include "cli/table.hpp"
#include "embedding/font_ag.hpp"
#include "finder/bufont.hpp"
#include "library/kayitlar.hpp"
#include "library/kutuphane.hpp"
#include "platform/vision/text_drawing.hpp"

namespace glifora::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSimilarSynopsis = "ID [--top N] [--json]";
constexpr std::string_view kModelMissing =
    "the font embedding network is missing (fontag.onnx among the resources, or FONTAG_MODEL)";

// from_chars must use up the whole text: "12" gives 12, while "12a" stops early, "+5" and an empty
// text do not parse, and a number too big for 64 bits reports an error. A negative number parses
// but is refused by the last test.
std::optional<std::int64_t> wholeNumber(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

// Fixed to four decimals so that scores line up in a column: 0.5 becomes "0.5000".
std::string score(float value) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(4) << value;
  return text.str();
}

// Checks the words first and the network next, then asks BuFont for the closest faces and joins
// the returned ids back to the snapshot's names. Malformed numbers are usage errors; a missing
// network or an id that gives no result goes through fail instead.
int similar(const Arguments& arguments) {
  const bool json = arguments.has("--json");
  const auto id = wholeNumber(arguments.operands.front());
  std::int64_t top = 20;
  if (const auto value = arguments.value("--top")) {
    const auto parsed = wholeNumber(*value);
    if (!parsed) {
      std::cerr << "glifora-cli: similar: --top needs a whole number of 0 or more\n";
      return kExitUsage;
    }
    top = *parsed;
  }
  if (!id) {
    std::cerr << "glifora-cli: similar: ID must be a face id (see glifora-cli list --all)\n";
    return kExitUsage;
  }
  if (!FontAg::shared().hazir()) return fail(kModelMissing);

  const Kutuphane::Anlik snapshot = Kutuphane::shared().anlik();
  // The static empty vector gives the reference something lasting to bind to when there is no face
  // list. Both branches are lvalues, so the library's list is not copied.
  static const std::vector<Yuz> none;
  const std::vector<Yuz>& faces = snapshot.yuzler ? *snapshot.yuzler : none;
  std::int64_t computed = 0;
  const auto result = BuFont::shared().benzerler(*id, faces, top, &computed);
  if (!result) return fail("no live face with id " + std::to_string(*id) + " that can be drawn");
  // Goes to standard error so that the --json output stays parseable.
  if (computed > 0) {
    std::cerr << "glifora-cli: computed " << computed << " face prototype"
              << (computed == 1 ? "" : "s") << " (kept for next time)\n";
  }

  // The pointers refer to elements of faces, so the map is good only while that list lives. at()
  // below throws for an unknown id, which relies on benzerler returning only ids from the list it
  // was given.
  std::map<std::int64_t, const Yuz*> byId;
  for (const Yuz& face : faces) byId[face.id] = &face;
  if (json) {
    // Starts as an array so that no matches print as an empty list; a default json value would
    // print as null.
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& [other, value] : *result) {
      const Yuz& face = *byId.at(other);
      rows.push_back({{"id", other}, {"puan", value}, {"aile", face.aile}, {"stil", face.stil}});
    }
    std::cout << jsonText(rows) << '\n';
    return kExitOk;
  }
  std::vector<std::vector<std::string>> rows;
  for (const auto& [other, value] : *result) {
    const Yuz& face = *byId.at(other);
    rows.push_back({std::to_string(other), score(value), face.aile, face.stil});
  }
  if (!rows.empty()) {
    printTable(std::cout, {{"ID", true}, {"SIMILARITY", true}, {"FAMILY"}, {"STYLE"}}, rows);
  }
  return kExitOk;
}

// INFO.json: {"file name in FOLDER": ["Family", "page-name", "Category"], ...}
int dafontIndex(const Arguments& arguments) {
  const fs::path folder = arguments.operands[0];
  std::ifstream infoFile(arguments.operands[1]);
  // With exceptions switched off, broken JSON comes back as a discarded value, which is not an
  // object, so the is_object test covers both that and valid JSON of another shape.
  const auto info = nlohmann::json::parse(infoFile, nullptr, false);
  if (!infoFile || !info.is_object()) {
    return fail("cannot read " + arguments.operands[1] +
                " as a JSON object from font file names to information rows");
  }
  if (!FontAg::shared().hazir()) return fail(kModelMissing);

  // Entry i of all three vectors belongs to the same font. They grow only after the row and the
  // font have both passed, so a skipped file leaves no gap.
  std::vector<std::string> files;
  std::vector<std::vector<std::string>> rows;
  std::vector<BuFont::Font> fonts;
  for (const auto& [file, row] : info.items()) {
    if (!row.is_array() || row.size() < 3 ||
        !std::all_of(row.begin(), row.end(), [](const auto& x) { return x.is_string(); })) {
      std::cerr << "glifora-cli: skipped " << file << ": its row is not three strings or more\n";
      continue;
    }
    auto font = platform::DrawingFont::open((folder / file).string(), "", 64);
    if (!font) {
      std::cerr << "glifora-cli: skipped " << file << ": not a readable font\n";
      continue;
    }
    files.push_back(file);
    rows.push_back(row.get<std::vector<std::string>>());
    fonts.push_back(std::move(font));
  }
  // The callback gets a font's position and a sample text and returns the drawing prepared for the
  // network. The result is read by the same positions, with an empty entry where no prototype
  // could be made.
  const auto prototypes = FontAg::shared().prototipler(
      fonts.size(), [&](std::size_t i, const std::string& text) {
        return BuFont::agCizimi(BuFont::adayCiz(*fonts[i], text));
      });
  BuFont::DaFontDizin index;
  // A prototype, its information row and the count are added together or not at all. With three
  // fonts of which the second has no prototype, the index ends with a count of 2 and the rows of
  // fonts 0 and 2.
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (!prototypes[i]) {
      std::cerr << "glifora-cli: skipped " << files[i] << ": none of the samples could be drawn\n";
      continue;
    }
    index.P.insert(index.P.end(), prototypes[i]->begin(), prototypes[i]->end());
    index.bilgi.push_back(rows[i]);
    ++index.n;
  }
  const fs::path out = arguments.operands[2];
  std::error_code error;
  // The error code keeps this call from throwing; a folder that could not be made shows up as a
  // failed write just below.
  fs::create_directories(out, error);
  if (!BuFont::dafontYaz(index, (out / "dafont.bin").string(),
                         (out / "dafont_bilgi.json").string())) {
    return fail("cannot write the index into " + out.string());
  }
  std::cout << index.n << " families in " << (out / "dafont.bin").string() << " and "
            << (out / "dafont_bilgi.json").string() << '\n';
  return kExitOk;
}

}  // namespace

std::vector<Command> embeddingCommands() {
  return {
      {.name = "similar",
       .synopsis = std::string(kSimilarSynopsis),
       .summary = "List the library faces that look most like face ID.",
       .details = "Compares the faces' embedding prototypes (computed once per font file and\n"
                  "kept in the embedding cache) and lists the closest, faces of other\n"
                  "families first, with their similarity (at most 1).\n"
                  "  --top N  how many faces to show (default 20)\n"
                  "  --json   a JSON list of {\"id\", \"puan\", \"aile\", \"stil\"}\n"
                  "Exit status: 1 when the network is missing or ID is not a live face.",
       .flags = {"--json"},
       .valueOptions = {"--top"},
       .minOperands = 1,
       .maxOperands = 1,
       .run = similar},
      {.name = "dafont-index",
       .synopsis = "FOLDER INFO.json OUT",
       .summary = "Build a DaFont index from a folder of fonts and their information rows.",
       .details = "INFO.json maps each font file's name in FOLDER to its information row:\n"
                  "[\"Family\", \"page-name\", \"Category\"] (the family's page on the DaFont\n"
                  "site is page-name.font). Writes dafont.bin (one embedding prototype per\n"
                  "family) and dafont_bilgi.json into the folder OUT; put both among the\n"
                  "program's resources for the finder to propose those families.",
       .minOperands = 3,
       .maxOperands = 3,
       .run = dafontIndex},
  };
}

}  // namespace glifora::cli
