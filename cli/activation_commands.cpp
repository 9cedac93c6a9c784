// Activating and deactivating faces, showing the active set, and the restore
// that a start at login runs.
//
// Session registrations end at logout while the active set outlives it;
// "restore" brings the two together again (as every change does on its way).
#include <charconv>
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.hpp"
#include "cli/json_text.hpp"
#include "cli/table.hpp"
#include "library/kayitlar.hpp"
#include "library/kutuphane.hpp"

namespace glifora::cli {

namespace {

// Shared by the usage errors below and the command table at the end, so an error and the help show
// the same text.
constexpr std::string_view kActivateSynopsis = "ID... [--method kayit|kopya] [--json]";
constexpr std::string_view kDeactivateSynopsis = "ID... | --all";

// Usage errors the parser cannot see, in its one-line form; status 2.
int usageError(std::string_view command, std::string_view message, std::string_view synopsis) {
  // With "activate" and "missing operand" this prints "glifora-cli: activate: missing operand;
  // usage: glifora-cli activate ID... [--method kayit|kopya] [--json]".
  std::cerr << "glifora-cli: " << command << ": " << message << "; usage: glifora-cli " << command
            << ' ' << synopsis << '\n';
  return kExitUsage;
}

// The comparison is exact, so "Kopya" is refused; activate() hands the accepted word on unchanged.
bool isMethod(std::string_view word) { return word == "kayit" || word == "kopya"; }

// Digits only, within range; nothing otherwise.
std::optional<std::int64_t> faceId(std::string_view word) {
  std::int64_t id = 0;
  const char* end = word.data() + word.size();
  // std::from_chars reads a leading minus for a signed type, so the first character is tested here
  // and "-5" is refused. The empty test comes first because front() needs a character.
  if (word.empty() || word.front() < '0' || word.front() > '9') return std::nullopt;
  const auto [stop, error] = std::from_chars(word.data(), end, id);
  // Parsing stops at the first character that is no digit: "12x" yields 12 with `stop` at the x,
  // which is refused. A number too large for 64 bits sets `error`. Leading zeros pass, so "007" is
  // 7.
  if (error != std::errc() || stop != end) return std::nullopt;
  return id;
}

// The ids among the operands; an error message in `problem` when one is not
// an id.
std::vector<std::int64_t> faceIds(const std::vector<std::string>& operands, std::string& problem) {
  std::vector<std::int64_t> ids;
  for (const std::string& word : operands) {
    std::optional<std::int64_t> id = faceId(word);
    if (!id) {
      problem = "'" + word + "' is not a face id";
      // The first bad word drops the ids read before it. An empty result therefore means either a
      // bad word or no operands, and callers must look at `problem` to tell them apart.
      return {};
    }
    ids.push_back(*id);
  }
  return ids;
}

// Writes to standard output only, as one JSON object or as one line per face. The exit status is
// left to activate().
void printResult(const Kutuphane& kutuphane, const Kutuphane::Sonuc& sonuc, bool json) {
  if (json) {
    const nlohmann::json object = {
        {"acilan", sonuc.acilan}, {"cakisan", sonuc.cakisan}, {"hata", sonuc.hata}};
    std::cout << jsonText(object) << '\n';
    return;
  }
  for (std::int64_t id : sonuc.acilan) {
    // The result carries ids only, so family and style are looked up here; a face that is not
    // found still gets its line, with the id alone.
    const std::optional<Yuz> face = kutuphane.yuz(id);
    std::cout << "activated: " << id;
    if (face) std::cout << "  " << face->aile << "  " << face->stil;
    std::cout << '\n';
  }
  for (const std::string& name : sonuc.cakisan) std::cout << "clash: " << name << '\n';
  for (const std::string& name : sonuc.hata) std::cout << "failed: " << name << '\n';
}

// The method and all ids are checked before the library is touched, so a mistyped id among good
// ones activates nothing.
int activate(const Arguments& arguments) {
  const std::optional<std::string> method = arguments.value("--method");
  if (method && !isMethod(*method)) {
    return usageError("activate", "--method needs kayit or kopya", kActivateSynopsis);
  }
  std::string problem;
  const std::vector<std::int64_t> ids = faceIds(arguments.operands, problem);
  // Must come before the empty test: a bad word also leaves `ids` empty and would otherwise be
  // reported as a missing operand.
  if (!problem.empty()) return usageError("activate", problem, kActivateSynopsis);
  if (ids.empty()) return usageError("activate", "missing operand", kActivateSynopsis);

  Kutuphane& kutuphane = Kutuphane::shared();
  const Kutuphane::Sonuc sonuc = kutuphane.ac(ids, method);
  // Printed before the failure check, so the faces that did activate are reported even when the
  // status is 1. If one of three ids fails, its "failed:" line appears here and "1 of the faces
  // could not be activated" follows on stderr.
  printResult(kutuphane, sonuc, arguments.has("--json"));
  if (!sonuc.hata.empty()) {
    return fail(std::to_string(sonuc.hata.size()) + " of the faces could not be activated");
  }
  return kExitOk;
}

// Takes either ids or --all. The two checks below enforce that, because an operand count alone
// cannot express it.
int deactivate(const Arguments& arguments) {
  const bool all = arguments.has("--all");
  if (all && !arguments.operands.empty()) {
    return usageError("deactivate", "ids and --all exclude each other", kDeactivateSynopsis);
  }
  // The command table leaves minOperands at 0 so that --all can stand alone, which is why missing
  // ids are caught here.
  if (!all && arguments.operands.empty()) {
    return usageError("deactivate", "missing operand", kDeactivateSynopsis);
  }
  std::string problem;
  // With --all there are no operands at this point, so the list is empty and `problem` stays
  // empty.
  const std::vector<std::int64_t> ids = faceIds(arguments.operands, problem);
  if (!problem.empty()) return usageError("deactivate", problem, kDeactivateSynopsis);

  Kutuphane& kutuphane = Kutuphane::shared();
  if (all) {
    kutuphane.kapat();
  } else {
    kutuphane.kapat(ids);
  }
  return kExitOk;
}

int active(const Arguments& arguments) {
  const Kutuphane& kutuphane = Kutuphane::shared();
  // Kept in a variable because `entries` below refers to the map reached through it; it has to
  // stay in scope until the output is written.
  const Kutuphane::Anlik anlik = kutuphane.anlik();
  // Stands in when the snapshot has no map, so the code below handles "no map" and "empty map"
  // alike.
  static const EtkinHaritasi none;
  const EtkinHaritasi& entries = anlik.etkin ? *anlik.etkin : none;

  if (arguments.has("--json")) {
    // Made an object explicitly: a default json value is null, and an empty active set would then
    // not be an object.
    nlohmann::json object = nlohmann::json::object();
    // JSON keys are text, so the ids are converted, and the object orders them as text: "10" comes
    // before "9".
    for (const auto& [id, entry] : entries) object[std::to_string(id)] = etkinJson(entry);
    std::cout << jsonText(object) << '\n';
    return kExitOk;
  }
  // Leaves before the table is built, so an empty set prints nothing, not even the headings.
  if (entries.empty()) return kExitOk;
  std::vector<std::vector<std::string>> rows;
  for (const auto& [id, entry] : entries) {
    // An entry may sit under an id the index no longer has.
    const std::optional<Yuz> face = kutuphane.yuz(id);
    // Id, method and file come from the entry itself, so a face missing from the index still gets
    // a row, with family and style blank.
    rows.push_back({std::to_string(id), entry.yontem, face ? face->aile : "",
                    face ? face->stil : "", entry.yol});
  }
  printTable(std::cout, {{"ID", true}, {"METHOD"}, {"FAMILY"}, {"STYLE"}, {"FILE"}}, rows);
  return kExitOk;
}

int restore(const Arguments&) {
  Kutuphane& kutuphane = Kutuphane::shared();
  // Has to run before the count below, which is meant to show the set after the repair.
  kutuphane.etkinleriToparla();
  std::cout << "active: " << kutuphane.etkinIdler().size() << '\n';
  return kExitOk;
}

}  // namespace

// Fields left out keep the defaults of Command: "active" and "restore" have both operand limits at
// 0. Designated initialisers must follow the order in which Command declares its members.
std::vector<Command> activationCommands() {
  return {
      {.name = "activate",
       .synopsis = std::string(kActivateSynopsis),
       .summary = "Activate faces for every application of this session.",
       .details = "ID is a face id as 'glifora-cli list' shows it. Faces that are already\n"
                  "active, vanished or unknown are skipped without a word.\n"
                  "  --method kayit  register the library file for this login session\n"
                  "                  (ends at logout; 'glifora-cli restore' brings it back)\n"
                  "  --method kopya  copy the file into $XDG_DATA_HOME/fonts\n"
                  "  --json          one JSON object {\"acilan\": [ids], \"cakisan\": [names],\n"
                  "                  \"hata\": [names]}\n"
                  "Without --method the method of the settings is used. Prints one line per\n"
                  "activated face (id, family, style), then \"clash: NAME\" for each face\n"
                  "refused because it clashes with a system font, another active face or\n"
                  "Adobe Fonts, and \"failed: NAME\" for each face whose file is missing or\n"
                  "could not be registered or copied.\n"
                  "Exit status: 1 when a face failed; clashes alone still give 0.",
       .flags = {"--json"},
       .valueOptions = {"--method"},
       .minOperands = 1,
       .maxOperands = kAnyNumber,
       .run = activate},
      {.name = "deactivate",
       .synopsis = std::string(kDeactivateSynopsis),
       .summary = "Deactivate faces, or every active face.",
       .details = "Registrations are withdrawn and copies deleted once no other active\n"
                  "face of the same file remains. Ids that are not active are ignored.",
       .flags = {"--all"},
       .maxOperands = kAnyNumber,
       .run = deactivate},
      {.name = "active",
       .synopsis = "[--json]",
       .summary = "Show the active faces.",
       .details = "Without options: a table of id, method (kayit or kopya), family, style\n"
                  "and the file that is active (the copy for kopya).\n"
                  "  --json  the active set as stored: an object keyed by id whose values\n"
                  "          are {\"yontem\", \"yol\", \"kaynak\"}",
       .flags = {"--json"},
       .run = active},
      {.name = "restore",
       .summary = "Bring the active set back after a login.",
       .details = "What a start at login does: registers again the library files whose\n"
                  "session registration ended, drops the entries whose copy or file is\n"
                  "gone, and prints how many faces are active afterwards.",
       .run = restore},
  };
}

}  // namespace glifora::cli
