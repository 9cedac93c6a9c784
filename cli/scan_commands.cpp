// Scanning the library folders, with a progress bar on a terminal: a summary
// of what changed, or the files that could not be read.
//
// The manager keeps the unreadable files of its last scan in memory only, and
// every run of this program is a process of its own, so listing them means
// scanning again. Unchanged fonts are not read again, so that is quick.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/progress_bar.hpp"
#include "cli/scan_progress.hpp"
#include "library/kutuphane.hpp"

namespace glifora::cli {

namespace {

struct ScanChanges {
  std::int64_t live = 0;
  std::int64_t appeared = 0;  // live now, not live before: new ids and revived tombstones
  std::int64_t vanished = 0;  // live before, tombstones now
};

const std::vector<Yuz>& faces(const Kutuphane::Anlik& anlik) {
  static const std::vector<Yuz> none;
  return anlik.yuzler ? *anlik.yuzler : none;
}

// Ids are positions and never move, so the two indices compare slot by slot.
ScanChanges compare(const std::vector<Yuz>& before, const std::vector<Yuz>& after) {
  ScanChanges changes;
  for (std::size_t id = 0; id < after.size(); ++id) {
    const bool liveBefore = id < before.size() && !before[id].olu();
    const bool liveAfter = !after[id].olu();
    changes.live += liveAfter;
    changes.appeared += liveAfter && !liveBefore;
    changes.vanished += liveBefore && !liveAfter;
  }
  return changes;
}

int scan(const Arguments&) {
  Kutuphane& kutuphane = Kutuphane::shared();
  const Kutuphane::Anlik before = kutuphane.anlik();
  const auto start = std::chrono::steady_clock::now();
  scanWithProgress(kutuphane);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

  const Kutuphane::Anlik after = kutuphane.anlik();
  const ScanChanges changes = compare(faces(before), faces(after));
  std::cout << "faces: " << changes.live << ", new: " << changes.appeared
            << ", vanished: " << changes.vanished << ", unreadable: " << after.okunamayan
            << ", seconds: " << std::fixed << std::setprecision(1) << seconds.count() << '\n';
  return kExitOk;
}

int unreadable(const Arguments&) {
  Kutuphane& kutuphane = Kutuphane::shared();
  scanWithProgress(kutuphane);
  for (const std::string& path : kutuphane.okunamayanlar()) std::cout << path << '\n';
  return kExitOk;
}

}  // namespace

void scanWithProgress(Kutuphane& kutuphane) {
  ProgressBar bar(STDERR_FILENO, "scanning");
  if (bar.active()) {
    kutuphane.tara([&bar](std::int64_t done, std::int64_t total) { bar.report(done, total); });
  } else {
    kutuphane.tara();
  }
}

std::vector<Command> scanCommands() {
  return {
      {.name = "scan",
       .summary = "Scan the library folders and update the index.",
       .details = "Prints one line: the live faces, the faces that are new or came back,\n"
                  "the faces whose files vanished, the files that could not be read\n"
                  "(see 'glifora-cli unreadable') and the time taken. A progress bar is\n"
                  "drawn on stderr when it is a terminal.",
       .run = scan},
      {.name = "unreadable",
       .summary = "Scan, then list the files that could not be read as fonts.",
       .details = "One path per line. The scan is the same as 'glifora-cli scan' and\n"
                  "updates the index; fonts that did not change are not read again.",
       .run = unreadable},
  };
}

}  // namespace glifora::cli
