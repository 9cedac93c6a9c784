// Showing the index: the live faces as a table, or every face as JSON.
#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "cli/commands.hpp"
#include "cli/json_text.hpp"
#include "cli/table.hpp"
#include "library/kayitlar.hpp"
#include "library/kutuphane.hpp"

namespace glifora::cli {

namespace {

// Tombstones included, so that each object's id equals its position.
void printJson(const std::vector<Yuz>& faces) {
  nlohmann::json array = nlohmann::json::array();
  for (const Yuz& face : faces) array.push_back(yuzJson(face));
  // File names need not be UTF-8; replacing bad bytes beats failing.
  std::cout << jsonText(array) << '\n';
}

void printFaceTable(const std::vector<Yuz>& faces, bool withTombstones) {
  struct Entry {
    std::string familyKey, styleKey;
    const Yuz* face;
  };
  std::vector<Entry> entries;
  for (const Yuz& face : faces) {
    if (face.olu() && !withTombstones) continue;
    entries.push_back({Kutuphane::kucukHarf(face.aile), Kutuphane::kucukHarf(face.stil), &face});
  }
  // Case-blind first, so that "abc" and "Abd" sit together; the exact text
  // and the id then make the order total.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.familyKey, a.face->aile, a.styleKey, a.face->stil, a.face->id) <
           std::tie(b.familyKey, b.face->aile, b.styleKey, b.face->stil, b.face->id);
  });
  if (entries.empty()) return;

  std::vector<std::vector<std::string>> rows;
  for (const Entry& entry : entries) {
    const Yuz& face = *entry.face;
    std::string file = face.yol;
    if (face.olu()) file += "  (vanished)";
    rows.push_back({std::to_string(face.id), face.aile, face.stil, face.tur, face.tr, file});
  }
  printTable(std::cout, {{"ID", true}, {"FAMILY"}, {"STYLE"}, {"CLASS"}, {"TR"}, {"FILE"}}, rows);
}

int list(const Arguments& arguments) {
  const Kutuphane::Anlik anlik = Kutuphane::shared().anlik();
  static const std::vector<Yuz> none;
  const std::vector<Yuz>& faces = anlik.yuzler ? *anlik.yuzler : none;
  if (arguments.has("--json")) {
    printJson(faces);
  } else {
    printFaceTable(faces, arguments.has("--all"));
  }
  return kExitOk;
}

}  // namespace

std::vector<Command> listCommands() {
  return {
      {.name = "list",
       .synopsis = "[--json] [--all]",
       .summary = "Show the faces of the index.",
       .details = "Without options: a table of the live faces (id, family, style, class,\n"
                  "Turkish coverage, file), sorted by family and style.\n"
                  "  --all   also show the faces whose files vanished\n"
                  "  --json  every face of the index, vanished ones included, as a JSON\n"
                  "          array of the stored records; each id equals its position",
       .flags = {"--json", "--all"},
       .run = list},
  };
}

}  // namespace glifora::cli
