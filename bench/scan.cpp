// Scanning speed over the font corpus: a first scan into an empty index, a
// rescan with nothing changed (also over 10,000 files, made up of links when
// the corpus is smaller), and fc-scan over the same files as the yardstick.
//
// Every file is read once before anything is timed, so all figures are for a
// warm file cache: they compare parsing, not the disk.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "bench/corpus.hpp"
#include "bench/measure.hpp"
#include "library/kutuphane.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;
namespace fs = std::filesystem;

constexpr std::size_t RESCAN_FILES = 10000;
constexpr std::size_t LINKS_PER_FOLDER = 500;
constexpr int RESCAN_RUNS = 3;

// A library over its own support folder under `home`, listing `folders`.
std::unique_ptr<Kutuphane> newLibrary(const fs::path& home,
                                      const std::vector<std::string>& folders) {
  auto library = std::make_unique<Kutuphane>(
      Kutuphane::Yerler{home / "destek", home / "eski", home / "fonts"});
  library->ayarDegistir([&](Ayarlar& ayar) { ayar.klasorler = folders; });
  return library;
}

struct Scan {
  double seconds = 0;
  std::int64_t faces = 0;
  std::int64_t unreadable = 0;
};

Scan timedScan(Kutuphane& library) {
  Stopwatch watch;
  library.tara();
  Scan scan{watch.seconds()};
  Kutuphane::Anlik anlik = library.anlik();
  scan.faces = std::count_if(anlik.yuzler->begin(), anlik.yuzler->end(),
                             [](const Yuz& y) { return !y.olu(); });
  scan.unreadable = anlik.okunamayan;
  return scan;
}

void printFirstScan(const char* label, const Scan& scan, std::size_t files) {
  std::printf(
      "%-28s %8.2f s  %8.1f files/s  %8.1f faces/s  (%zu files, %lld faces, %lld "
      "unreadable)\n",
      label, scan.seconds, files / scan.seconds, scan.faces / scan.seconds, files,
      static_cast<long long>(scan.faces), static_cast<long long>(scan.unreadable));
}

void printRescans(const char* label, Kutuphane& library, std::size_t files) {
  std::vector<double> seconds;
  for (int i = 0; i < RESCAN_RUNS; ++i) seconds.push_back(timedScan(library).seconds);
  std::printf("%-28s %8.3f s  min of %d, median %.3f s  (%zu files; target < 1 s for 10,000)\n",
              label, minimum(seconds), RESCAN_RUNS, median(seconds), files);
}

void readAll(const std::vector<std::string>& files) {
  std::vector<char> buffer(1 << 20);
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
    }
  }
}

// fc-scan over `files` split among `processes` processes started at once.
void fcScan(const std::vector<std::string>& files, unsigned processes, double glifora,
            const fs::path& scratch) {
  std::vector<std::vector<std::string>> commands(processes);
  std::vector<fs::path> outputs;
  for (unsigned p = 0; p < processes; ++p) {
    commands[p] = {"fc-scan", "--format", "%{file}\n"};
    outputs.push_back(scratch / ("fc-scan-" + std::to_string(p)));
  }
  // Dealt out in turn, so that each process gets a like mix of small and
  // large files.
  for (std::size_t i = 0; i < files.size(); ++i) commands[i % processes].push_back(files[i]);
  Stopwatch watch;
  std::vector<int> statuses = runAll(commands, outputs);
  double seconds = watch.seconds();
  std::int64_t faces = 0;
  for (const fs::path& out : outputs) faces += countLines(out);
  bool failed = std::any_of(statuses.begin(), statuses.end(), [](int s) { return s != 0; });
  std::string label =
      "fc-scan, " + std::to_string(processes) + (processes == 1 ? " process:" : " processes:");
  std::printf(
      "%-28s %8.2f s  %8.1f files/s  %8.1f faces/s  (%lld faces%s)"
      "  glifora / fc-scan %.2f\n",
      label.c_str(), seconds, files.size() / seconds, faces / seconds,
      static_cast<long long>(faces), failed ? "; some runs failed" : "", glifora / seconds);
}

// RESCAN_FILES links to corpus files, LINKS_PER_FOLDER to a folder.
void makeLinks(const std::vector<std::string>& files, const fs::path& folder) {
  for (std::size_t i = 0; i < RESCAN_FILES; ++i) {
    const fs::path target = files[i % files.size()];
    fs::path dir = folder / std::to_string(i / LINKS_PER_FOLDER);
    if (i % LINKS_PER_FOLDER == 0) fs::create_directories(dir);
    fs::create_symlink(target, dir / (std::to_string(i) + "-" + target.filename().string()));
  }
}

}  // namespace

int main() {
  std::optional<fs::path> corpus = findCorpus("bench_scan");
  if (!corpus) return 1;
  std::vector<std::string> files = fontFiles(*corpus);
  if (files.empty()) {
    std::fprintf(stderr, "bench_scan: no font files under %s\n", corpus->c_str());
    return 1;
  }
  TempFolder scratch("glifora-bench-scan");
  // Nothing of the user's may be read or written, whatever asks for places.
  setenv("HOME", scratch.path().c_str(), 1);
  setenv("XDG_DATA_HOME", (scratch.path() / "data").c_str(), 1);

  unsigned cores = std::max(1u, static_cast<unsigned>(sysconf(_SC_NPROCESSORS_ONLN)));
  std::printf("corpus: %s (%zu font files), %u cores, warm file cache\n", corpus->c_str(),
              files.size(), cores);
  Stopwatch reading;
  readAll(files);
  std::printf("%-28s %8.2f s\n", "reading every file once:", reading.seconds());

  auto library = newLibrary(scratch.path() / "corpus", {corpus->string()});
  Scan cold = timedScan(*library);
  printFirstScan("first scan:", cold, files.size());
  printRescans("rescan, nothing changed:", *library, files.size());

  int status = 0;
  runCapture({"fc-scan", "--version"}, status);
  if (status != 0) {
    std::printf("fc-scan: not found, no yardstick (install fontconfig)\n");
  } else {
    fcScan(files, 1, cold.seconds, scratch.path());
    if (cores > 1) fcScan(files, cores, cold.seconds, scratch.path());
  }

  if (files.size() < RESCAN_FILES) {
    fs::path links = scratch.path() / "links";
    makeLinks(files, links);
    auto linked = newLibrary(scratch.path() / "links-library", {links.string()});
    std::printf("%zu links to corpus files:\n", RESCAN_FILES);
    printFirstScan("  first scan:", timedScan(*linked), RESCAN_FILES);
    printRescans("  rescan, nothing changed:", *linked, RESCAN_FILES);
  }
  return 0;
}
