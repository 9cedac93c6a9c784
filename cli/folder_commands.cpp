// Library folders: listing, adding and removing them in the settings, the way
// the page does. Adding and removing do not scan; the user runs "scan".
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/commands.hpp"
#include "library/kutuphane.hpp"

namespace glifora::cli {

namespace {

namespace fs = std::filesystem;

// Absolute and lexically normalised, links left as the user wrote them, so
// the settings keep the user's spelling of the folder.
std::string absoluteForm(const std::string& path) {
  // The error code form avoids an exception; on failure the path is used as given, merely
  // normalised.
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  // Normalising is purely textual and can leave a final slash: "/a/../Fonts/" becomes "/Fonts/",
  // then "/Fonts". Folders are compared as strings, so without the trimming one folder could be
  // listed under two spellings. The size test in the loop keeps "/" itself from becoming empty.
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// A path as the user gave it, for messages.
std::string shown(const std::string& given) { return given.empty() ? "''" : given; }

// Compares exact text and does not look at the disk, so two links to one folder count as
// different. Callers pass the stored spelling or the result of absoluteForm.
bool listed(const std::vector<std::string>& folders, const std::string& folder) {
  return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

// Empty when the path is a folder, else why it cannot be added.
std::string folderProblem(const std::string& path) {
  std::error_code error;
  // status follows links, so a link to a folder counts as a folder.
  const fs::file_status status = fs::status(path, error);
  // Tested before error, because a missing path may set the error code as well, and would then be
  // reported in the system's words.
  if (status.type() == fs::file_type::not_found) return "no such folder";
  if (error) return error.message();
  if (!fs::is_directory(status)) return "not a folder";
  return {};
}

// Erases every entry equal to folder, inside a single settings change. The text must match the
// stored spelling exactly; removeFolders works that out beforehand.
void removeLibraryFolder(Kutuphane& kutuphane, const std::string& folder) {
  kutuphane.ayarDegistir([&](Ayarlar& ayar) { std::erase(ayar.klasorler, folder); });
}

int listFolders(const Arguments&) {
  Kutuphane& kutuphane = Kutuphane::shared();
  const Ayarlar ayar = kutuphane.ayarAnlik();
  const Kutuphane::Anlik anlik = kutuphane.anlik();
  for (const std::string& folder : ayar.klasorler) {
    std::cout << folder;
    // The mark comes from the index snapshot, not from a look at the disk here. It is found by the
    // same text the settings hold, so the two spellings must agree.
    if (anlik.ulasilamayan.contains(folder)) std::cout << "  (unreachable)";
    std::cout << '\n';
  }
  return kExitOk;
}

// Each path is handled on its own: a failure sets status and the loop goes on. Later successes
// never reset status, so one bad path among several is enough for a failing exit.
int addFolders(const Arguments& arguments) {
  Kutuphane& kutuphane = Kutuphane::shared();
  int status = kExitOk;
  for (const std::string& given : arguments.operands) {
    // Checked in the form that will be stored: "gone/../Fonts" is Fonts.
    const std::string folder = absoluteForm(given);
    if (std::string problem = folderProblem(folder); !problem.empty()) {
      status = fail(shown(given) + ": " + problem);
      continue;
    }
    // The settings are read anew for each path, so in "add /F /F" the second one already finds the
    // first. Coming before the nesting test, this makes adding a known folder a quiet success.
    if (listed(kutuphane.ayarAnlik().klasorler, folder)) continue;
    if (std::optional<std::string> library = kutuphane.icIceMi(folder)) {
      status = fail(folder + ": nests with the library folder " + *library + "; not added");
      continue;
    }
    // The list is tested again inside the change, since the check above used an earlier copy of
    // the settings and the folder may have been added in between.
    kutuphane.ayarDegistir([&](Ayarlar& ayar) {
      if (!listed(ayar.klasorler, folder)) ayar.klasorler.push_back(folder);
    });
  }
  return status;
}

// Existence on disk is not checked, so a folder that is gone or unmounted can still be removed.
int removeFolders(const Arguments& arguments) {
  Kutuphane& kutuphane = Kutuphane::shared();
  int status = kExitOk;
  for (const std::string& given : arguments.operands) {
    const std::vector<std::string> folders = kutuphane.ayarAnlik().klasorler;
    std::string folder = given;
    // The text as given is tried first, so an entry copied from the listing matches even if its
    // stored form is not normalised. Only then is it made absolute: "Fonts/" typed in /home/user
    // is looked up as "/home/user/Fonts".
    if (!listed(folders, folder)) folder = absoluteForm(given);
    if (!listed(folders, folder)) {
      status = fail(shown(given) + ": not a library folder");
      continue;
    }
    removeLibraryFolder(kutuphane, folder);
  }
  return status;
}

}  // namespace

// Both changing commands need at least one path and loop over however many follow, hence
// kAnyNumber.
std::vector<Command> folderCommands() {
  return {
      {.name = "folders",
       .summary = "List the library folders; unreachable ones are marked.",
       .details = "Folders are listed in the order they were added, one per line.\n"
                  "A folder that does not exist now, or whose file system (a disk, a\n"
                  "network share) was unmounted since the last scan, is followed by\n"
                  "\"(unreachable)\"; its faces stay in the library until it is back.",
       .run = listFolders},
      {.name = "folders add",
       .synopsis = "PATH...",
       .summary = "Add folders to the library (run 'scan' afterwards).",
       .details = "Each PATH is stored as an absolute path with links kept as written.\n"
                  "A folder already in the library is skipped. A folder inside a library\n"
                  "folder, or holding one, is not added. The others are still added when\n"
                  "one fails; the exit status is then 1.",
       .minOperands = 1,
       .maxOperands = kAnyNumber,
       .run = addFolders},
      {.name = "folders remove",
       .synopsis = "PATH...",
       .summary = "Remove folders from the library (run 'scan' afterwards).",
       .details = "PATH is a folder as 'glifora-cli folders' lists it, or a path that\n"
                  "leads to the same absolute form. Its faces become vanished entries\n"
                  "at the next scan.",
       .minOperands = 1,
       .maxOperands = kAnyNumber,
       .run = removeFolders},
  };
}

}  // namespace glifora::cli
