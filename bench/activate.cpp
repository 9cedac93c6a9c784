// Cost of activation by session registration: a library of 1,000 corpus
// files (one face each) is activated in one call and deactivated again, then
// faces are activated one per call, as a click on a page does. The rest of
// the corpus is linked into the user font folder so that fontconfig knows
// some thousands of system faces, as on a machine with many fonts installed.
//
// Everything happens in a throw-away home: the session registrations, the
// fontconfig configuration and its caches never reach the real user's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "bench/measure.hpp"
#include "library/kutuphane.hpp"
#include "platform/session_fonts.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;
namespace fs = std::filesystem;

constexpr std::size_t LIBRARY_FILES = 1000;
constexpr int SINGLE_CALLS = 20;
constexpr int LISTING_RUNS = 10;

// Points HOME and the XDG folders into `home`, so that fontconfig reads our
// configuration and caches from there only.
void useHome(const fs::path& home) {
  fs::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  const std::pair<const char*, const char*> folders[] = {{"XDG_DATA_HOME", "data"},
                                                         {"XDG_CONFIG_HOME", "config"},
                                                         {"XDG_CACHE_HOME", "cache"},
                                                         {"XDG_RUNTIME_DIR", "runtime"}};
  for (const auto& [variable, sub] : folders) {
    fs::path folder = home / sub;
    fs::create_directories(folder);
    setenv(variable, folder.c_str(), 1);
  }
  platform::reloadFontConfiguration();
}

// Copies the files into `folder`, each keeping its path below `root`.
void copyInto(const std::vector<std::string>& files, const fs::path& root, const fs::path& folder) {
  for (const std::string& file : files) {
    fs::path target = folder / fs::path(file).lexically_relative(root);
    fs::create_directories(target.parent_path());
    fs::copy_file(file, target, fs::copy_options::overwrite_existing);
  }
}

// Links the files into `folder` under numbered names, since two corpus
// files may share a name.
void linkInto(const std::vector<std::string>& files, const fs::path& folder) {
  fs::create_directories(folder);
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string name = std::to_string(i) + "-" + fs::path(files[i]).filename().string();
    fs::create_symlink(files[i], folder / name);
  }
}

void printSonuc(const char* what, const Kutuphane::Sonuc& sonuc) {
  std::printf("  %s: acilan %zu, cakisan %zu, hata %zu\n", what, sonuc.acilan.size(),
              sonuc.cakisan.size(), sonuc.hata.size());
  for (std::size_t i = 0; i < sonuc.cakisan.size() && i < 5; ++i) {
    std::printf("    cakisan: %s\n", sonuc.cakisan[i].c_str());
  }
  for (std::size_t i = 0; i < sonuc.hata.size() && i < 5; ++i) {
    std::printf("    hata: %s\n", sonuc.hata[i].c_str());
  }
}

}  // namespace

int main() {
  // The batch takes a while; each figure shows as soon as it is known.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The corpus is found through the real cache folder, before the home moves.
  std::optional<fs::path> corpus = findCorpus("bench_activate");
  if (!corpus) return 1;
  const fs::path google = *corpus / "google";
  std::vector<std::string> libraryFiles = fontFiles(google);
  if (libraryFiles.size() < LIBRARY_FILES) {
    std::fprintf(stderr, "bench_activate: the corpus has %zu files under google/, %zu needed\n",
                 libraryFiles.size(), LIBRARY_FILES);
    return 1;
  }
  libraryFiles.resize(LIBRARY_FILES);
  std::vector<std::string> otherFiles;
  for (const std::string& file : fontFiles(*corpus)) {
    if (!std::binary_search(libraryFiles.begin(), libraryFiles.end(), file)) {
      otherFiles.push_back(file);
    }
  }

  TempFolder scratch("glifora-bench-activate");
  const fs::path home = scratch.path() / "home";
  useHome(home);
  std::printf("system faces fontconfig knows: %zu (system font folders only)\n",
              platform::availablePostScriptNames().size());

  linkInto(otherFiles, home / "data" / "fonts");
  platform::reloadFontConfiguration();
  Stopwatch cacheWatch;
  std::size_t systemFaces = platform::availablePostScriptNames().size();
  std::printf(
      "system faces fontconfig knows: %zu (with %zu more corpus files in the user font folder;"
      " first listing %.1f s)\n",
      systemFaces, otherFiles.size(), cacheWatch.seconds());

  const fs::path libraryFolder = scratch.path() / "kutuphane";
  copyInto(libraryFiles, google, libraryFolder);
  Kutuphane library({scratch.path() / "destek", scratch.path() / "eski", home / "data" / "fonts"});
  library.ayarDegistir([&](Ayarlar& ayar) { ayar.klasorler = {libraryFolder.string()}; });
  Stopwatch scanWatch;
  library.tara();
  std::vector<std::int64_t> ids;
  for (const Yuz& y : *library.anlik().yuzler) {
    if (!y.olu()) ids.push_back(y.id);
  }
  std::printf("library: %zu faces from %zu files, scanned in %.1f s\n", ids.size(),
              libraryFiles.size(), scanWatch.seconds());

  std::vector<double> listing;
  for (int i = 0; i < LISTING_RUNS; ++i) {
    Stopwatch watch;
    platform::availablePostScriptNames();
    listing.push_back(watch.seconds());
  }
  std::printf(
      "availablePostScriptNames() alone: median %.1f ms, min %.1f ms (%d calls;"
      " every ac call pays one)\n",
      median(listing) * 1e3, minimum(listing) * 1e3, LISTING_RUNS);

  // A 400-face call: a document's fonts or a few large families at once.
  {
    const std::vector<std::int64_t> some(ids.begin(),
                                         ids.begin() + std::min<std::ptrdiff_t>(400, ids.size()));
    Stopwatch watch;
    Kutuphane::Sonuc sonuc = library.ac(some, "kayit");
    const double seconds = watch.seconds();
    std::printf("one ac call with %zu ids (kayit): %.3f s (%zu activated)\n", some.size(), seconds,
                sonuc.acilan.size());
    Stopwatch closeWatch;
    library.kapat(some);
    std::printf("kapat of those: %.3f s\n", closeWatch.seconds());
  }

  // What a change costs before any font work: the support folder's lock,
  // the look for other processes' writes, the settings written.
  {
    std::vector<double> empty;
    for (int i = 0; i < SINGLE_CALLS; ++i) {
      Stopwatch watch;
      library.ayarDegistir([](Ayarlar&) {});
      empty.push_back(watch.seconds());
    }
    std::printf("an empty settings change (lock, refresh, write): median %.2f ms, min %.2f ms\n",
                median(empty) * 1e3, minimum(empty) * 1e3);
  }

  Stopwatch batchWatch;
  Kutuphane::Sonuc batch = library.ac(ids, "kayit");
  double batchSeconds = batchWatch.seconds();
  std::printf("one ac call with %zu ids (kayit): %.2f s, %.2f ms per face (target < 5 ms)\n",
              ids.size(), batchSeconds, batchSeconds * 1e3 / static_cast<double>(ids.size()));
  printSonuc("result", batch);

  Stopwatch closeWatch;
  library.kapat(ids);
  double closeSeconds = closeWatch.seconds();
  std::printf("kapat of all: %.2f s, %.2f ms per face\n", closeSeconds,
              closeSeconds * 1e3 / static_cast<double>(ids.size()));

  std::vector<double> single;
  Kutuphane::Sonuc singles;
  const std::size_t step = std::max<std::size_t>(1, ids.size() / SINGLE_CALLS);
  for (int i = 0; i < SINGLE_CALLS && static_cast<std::size_t>(i) * step < ids.size(); ++i) {
    Stopwatch watch;
    Kutuphane::Sonuc one = library.ac({ids[static_cast<std::size_t>(i) * step]}, "kayit");
    single.push_back(watch.seconds());
    for (auto id : one.acilan) singles.acilan.push_back(id);
    for (auto& ps : one.cakisan) singles.cakisan.push_back(ps);
    for (auto& h : one.hata) singles.hata.push_back(h);
  }
  std::printf("%zu single-face ac calls: median %.1f ms, max %.1f ms per call (target < 50 ms)\n",
              single.size(), median(single) * 1e3,
              *std::max_element(single.begin(), single.end()) * 1e3);
  printSonuc("results together", singles);
  library.kapat();
  const Kutuphane::KilitSayaci lock = library.kilitSayaci();
  std::printf("file lock: %lld changes, %.3f ms waiting for it in all\n",
              static_cast<long long>(lock.islem),
              std::chrono::duration<double, std::milli>(lock.bekleme).count());

  if (batch.acilan.size() != ids.size()) {
    std::fprintf(stderr, "bench_activate: the batch activated %zu of %zu faces\n",
                 batch.acilan.size(), ids.size());
    return 1;
  }
  return 0;
}
