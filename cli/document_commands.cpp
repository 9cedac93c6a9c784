// The fonts of design documents: what a document uses, what the library has
// of it, and activating that as opening the document in the application does.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/json_text.hpp"
#include "library/belge_sonucu.hpp"
#include "library/kutuphane.hpp"

namespace glifora::cli {

namespace {

// get<std::string>() gives the bare text, where streaming the JSON value would print it in quotes.
// It throws if an element is not a string.
void printList(const char* label, const nlohmann::json& names) {
  for (const auto& name : names) std::cout << "  " << label << name.get<std::string>() << '\n';
}

// Expects one object from belgeSonucu, in either of its two shapes: "dosya" with "hata", or
// "dosya" with the lists of names.
void printDocument(const Kutuphane& kutuphane, const nlohmann::json& result) {
  std::cout << result["dosya"].get<std::string>();
  // This has to be settled first: reading a missing key of a const JSON object with [] is
  // undefined, and the unreadable shape need not have the lists.
  if (result.contains("hata")) {
    std::cout << ": " << result["hata"].get<std::string>() << '\n';
    return;
  }
  std::cout << '\n';
  for (const auto& [name, id] : result["bulunan"].items()) {
    // "bulunan" holds only name and id, so family and style are looked up here. If the library
    // returns no face for the id, the line ends after the number.
    const std::optional<Yuz> face = kutuphane.yuz(id.get<std::int64_t>());
    std::cout << "  found: " << name << " -> " << id.get<std::int64_t>();
    if (face) std::cout << "  " << face->aile << "  " << face->stil;
    std::cout << '\n';
  }
  printList("on system: ", result["sistemde"]);
  printList("missing: ", result["eksik"]);
  // "acilan" tells whether activation was asked for, and "cakisan" is read only along with it.
  // Here "acilan" is a number, unlike the list of ids that the activate command prints under the
  // same key.
  if (result.contains("acilan")) {
    std::cout << "  activated: " << result["acilan"].get<std::int64_t>() << '\n';
    printList("clash: ", result["cakisan"]);
  }
}

// Documents are handled one after another, each activated as it is read when --activate is given.
// Text output appears per document, while JSON is gathered and printed at the end, so that the
// output is a single array.
int doc(const Arguments& arguments) {
  const bool activate = arguments.has("--activate");
  const bool json = arguments.has("--json");
  Kutuphane& kutuphane = Kutuphane::shared();
  nlohmann::json results = nlohmann::json::array();
  bool unreadable = false;
  for (const std::string& path : arguments.operands) {
    nlohmann::json result = belgeSonucu(kutuphane, path, activate);
    // Noted before the result is moved into the array below, which would leave nothing to ask. One
    // unreadable document does not stop the loop but makes the final status 1.
    unreadable = unreadable || result.contains("hata");
    if (json) {
      results.push_back(std::move(result));
    } else {
      printDocument(kutuphane, result);
    }
  }
  if (json) std::cout << jsonText(results) << '\n';
  // Missing names and clashes are part of a normal answer and leave the status at 0.
  return unreadable ? kExitFailed : kExitOk;
}

}  // namespace

// At least one FILE is demanded here, so `doc` needs no check of its own for an empty list.
std::vector<Command> documentCommands() {
  return {
      {.name = "doc",
       .synopsis = "FILE... [--activate] [--json]",
       .summary = "Show (and activate) the fonts that design documents use.",
       .details =
           "Reads the font names out of each document (PDF, EPS, Illustrator, Photoshop,\n"
           "InDesign or any other file) and matches them against the library. Prints\n"
           "per document the names found in the library with their face, the names the\n"
           "system already has (installed, active from elsewhere or from Adobe Fonts)\n"
           "and the missing names.\n"
           "  --activate  activate the found faces, as opening the document does:\n"
           "              InDesign documents (.indd, .indt) by kopya, the others by the\n"
           "              method of the settings\n"
           "  --json      a JSON array with one object per document: {\"dosya\",\n"
           "              \"bulunan\": {name: id}, \"sistemde\", \"eksik\"} and with\n"
           "              --activate also \"acilan\" (a count) and \"cakisan\"; or\n"
           "              {\"dosya\", \"hata\"} for a document that cannot be read\n"
           "A document that cannot be read prints \"Dosya okunamadı.\" and the others go\n"
           "on. Exit status: 1 when any document could not be read.",
       .flags = {"--activate", "--json"},
       .minOperands = 1,
       .maxOperands = kAnyNumber,
       .run = doc},
  };
}

}  // namespace glifora::cli
