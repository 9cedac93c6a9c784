// Start-up cost of a large library: the corpus is scanned once, its faces are
// copied out to 100,000 (new ids, paths and names, 1% tombstones) and stored
// as a support folder; then the library manager is made over that folder in
// fresh processes, timing the construction and the memory it holds.
//
// Each measurement runs in a process of its own (this program started again
// with --measure), so that memory freed by one run cannot hide the growth of
// the next. Last, whole `glifora-cli activate ID` and `deactivate ID`
// processes run over the same library, as a user at a terminal runs them.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <simdjson.h>
#include <sstream>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "bench/measure.hpp"
#include "library/kayitlar.hpp"
#include "library/kutuphane.hpp"
#include "platform/resources.hpp"
#include "platform/stored_file.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;
namespace fs = std::filesystem;

constexpr std::size_t FACES = 100000;
constexpr std::size_t TOMBSTONE_EVERY = 100;
constexpr std::size_t ACTIVE_EVERY = 97;
constexpr int RUNS = 7;

Kutuphane::Yerler places(const fs::path& support) {
  return {support, support.parent_path() / "eski", support.parent_path() / "fonts"};
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Copy `copy` of a corpus face: its file moved to a folder of its own inside
// the library folder, its names made unique.
Yuz copyOf(const Yuz& face, std::size_t copy, std::int64_t id) {
  Yuz y = face;
  y.id = id;
  if (copy > 0) {
    std::string tag = std::to_string(copy);
    std::string inside = y.yol.starts_with(y.kok) ? y.yol.substr(y.kok.size()) : "/" + y.yol;
    y.grup = "kopya-" + tag;
    y.yol = y.kok + "/" + y.grup + inside;
    y.aile += " " + tag;
    y.ps += "-" + tag;
    if (!y.tamAd.empty()) y.tamAd += " " + tag;
  }
  if (id % TOMBSTONE_EVERY == TOMBSTONE_EVERY - 1) y.silindi = true;
  return y;
}

// The support folder of a library of FACES faces; false when the corpus
// gives no face.
bool makeSupportFolder(const fs::path& corpus, const fs::path& scratch, const fs::path& support) {
  std::vector<Yuz> corpusFaces;
  {
    Kutuphane library(places(scratch / "scan" / "destek"));
    library.ayarDegistir([&](Ayarlar& ayar) { ayar.klasorler = {corpus.string()}; });
    Stopwatch watch;
    library.tara();
    for (const Yuz& y : *library.anlik().yuzler) {
      if (!y.olu()) corpusFaces.push_back(y);
    }
    std::printf("corpus scanned: %zu faces in %.1f s\n", corpusFaces.size(), watch.seconds());
  }
  if (corpusFaces.empty()) return false;

  std::vector<Yuz> faces;
  faces.reserve(FACES);
  EtkinHaritasi active;
  for (std::size_t i = 0; i < FACES; ++i) {
    Yuz y = copyOf(corpusFaces[i % corpusFaces.size()], i / corpusFaces.size(),
                   static_cast<std::int64_t>(i));
    if (i % ACTIVE_EVERY == 0 && !y.olu()) active[y.id] = Etkin{"kayit", y.yol, std::nullopt};
    faces.push_back(std::move(y));
  }
  Ayarlar ayar;
  ayar.klasorler = {corpus.string()};
  fs::create_directories(support);
  std::string index = dizinMetni(faces);
  writeFile(support / "ayarlar.json", ayarlarMetni(ayar));
  writeFile(support / "dizin.json", index);
  writeFile(support / "dizin.surum", std::to_string(Kutuphane::DIZIN_SURUM));
  writeFile(support / "etkin.json", etkinMetni(active));
  std::printf("stored index: %zu faces (1%% tombstones), %zu active, dizin.json %.1f MiB\n",
              faces.size(), active.size(), mebibytes(static_cast<std::int64_t>(index.size())));
  return true;
}

// One construction over `support`: prints seconds, resident growth, peak
// growth (bytes) and the number of faces loaded.
int measure(const fs::path& support) {
  std::int64_t before = residentBytes();
  Stopwatch watch;
  auto library = std::make_unique<Kutuphane>(places(support));
  double seconds = watch.seconds();
  std::int64_t after = residentBytes();
  std::int64_t peak = peakResidentBytes();
  // Freed memory that the allocator keeps for later counts as resident; the
  // figure after handing it back is what the library itself holds.
  ::malloc_trim(0);
  std::int64_t trimmed = residentBytes();
  std::size_t faces = library->anlik().yuzler->size();
  std::printf("%.6f %lld %lld %lld %zu\n", seconds, static_cast<long long>(after - before),
              static_cast<long long>(trimmed - before), static_cast<long long>(peak - before),
              faces);
  return 0;
}

// Where the construction time goes: the index file's parts timed alone,
// read and decoded the way the library reads it.
void printBreakdown(const fs::path& support, double construction) {
  std::vector<double> reading, parsing, decoding;
  for (int i = 0; i < 3; ++i) {
    Stopwatch read;
    std::optional<platform::StoredFile> file =
        platform::readStoredFile((support / "dizin.json").string(), DIZIN_DOLGUSU);
    if (!file) return;
    const std::string& text = file->bytes;
    reading.push_back(read.seconds());
    Stopwatch parse;
    simdjson::dom::parser parser;
    simdjson::dom::element document;
    if (parser.parse(text.data(), text.size(), false).get(document)) return;
    parsing.push_back(parse.seconds());
    Stopwatch decode;
    std::optional<std::vector<Yuz>> faces = dizinOku(text, text.capacity());
    decoding.push_back(decode.seconds());
  }
  std::printf(
      "  dizin.json alone, min of 3 in this process: reading %.3f s, dizinOku %.3f s"
      " (of which a bare JSON parse %.3f s)\n",
      minimum(reading), minimum(decoding), minimum(parsing));
  std::printf("  the rest of the median construction (name indices, active set, ...): %.3f s\n",
              construction - minimum(reading) - minimum(decoding));
}

// Whole command-line processes over a copy of the library in a home of its
// own (session links and fontconfig's caches stay there). Only faces whose
// files exist stay active in the copy, and the face turned on and off is one
// of those, so every run does the real work.
void measureWholeCommands(const fs::path& support, const fs::path& scratch) {
  const fs::path home = scratch / "cli";
  const fs::path copy = home / "data" / "com.ardenmoor.glifora";
  fs::create_directories(copy);
  for (const char* name : {"ayarlar.json", "dizin.json", "dizin.surum"}) {
    fs::copy_file(support / name, copy / name);
  }
  std::ifstream indexFile(support / "dizin.json", std::ios::binary);
  const std::string indexText((std::istreambuf_iterator<char>(indexFile)), {});
  const std::vector<Yuz> faces = dizinOku(indexText).value_or(std::vector<Yuz>{});
  EtkinHaritasi active;
  std::int64_t face = -1;
  for (const Yuz& y : faces) {
    if (y.olu() || !fs::exists(y.yol)) continue;
    if (y.id % ACTIVE_EVERY == 0) {
      active[y.id] = Etkin{"kayit", y.yol, y.yol};
    } else if (face < 0) {
      face = y.id;
    }
  }
  writeFile(copy / "etkin.json", etkinMetni(active));
  if (face < 0) return;

  const fs::path cli = platform::executablePath().parent_path() / "glifora-cli";
  std::vector<std::string> env = {"env", "HOME=" + home.string()};
  for (const auto& [variable, sub] : {std::pair{"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"},
                                      {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}}) {
    fs::create_directories(home / sub);
    env.push_back(std::string(variable) + "=" + (home / sub).string());
  }
  env.push_back(cli.string());
  auto run = [&](const char* command) {
    std::vector<std::string> argv = env;
    argv.push_back(command);
    argv.push_back(std::to_string(face));
    int status = 0;
    Stopwatch watch;
    runCapture(argv, status);
    return status == 0 ? watch.seconds() : -1.0;
  };
  // The first pair links the active set and fills fontconfig's caches.
  run("activate");
  run("deactivate");
  std::vector<double> on, off;
  for (int i = 0; i < RUNS; ++i) {
    on.push_back(run("activate"));
    off.push_back(run("deactivate"));
  }
  std::printf("whole glifora-cli processes over the same library (%zu active), %d runs each:\n",
              active.size(), RUNS);
  std::printf("  activate ID:     min %7.3f s    median %7.3f s    (target < 0.3 s)\n",
              minimum(on), median(on));
  std::printf("  deactivate ID:   min %7.3f s    median %7.3f s\n", minimum(off), median(off));
}

struct Run {
  double seconds = 0, held = 0, trimmed = 0, peak = 0;
  long long faces = 0;
};

bool measureInChild(const fs::path& support, Run& run) {
  int status = 0;
  std::string out = runCapture({"/proc/self/exe", "--measure", support.string()}, status);
  std::istringstream in(out);
  long long held = 0, trimmed = 0, peak = 0;
  if (status != 0 || !(in >> run.seconds >> held >> trimmed >> peak >> run.faces)) return false;
  run.held = mebibytes(held);
  run.trimmed = mebibytes(trimmed);
  run.peak = mebibytes(peak);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--measure") return measure(argv[2]);

  std::optional<fs::path> corpus = findCorpus("bench_startup");
  if (!corpus) return 1;
  TempFolder scratch("glifora-bench-startup");
  setenv("HOME", scratch.path().c_str(), 1);
  setenv("XDG_DATA_HOME", (scratch.path() / "data").c_str(), 1);

  fs::path support = scratch.path() / "large" / "destek";
  if (!makeSupportFolder(*corpus, scratch.path(), support)) {
    std::fprintf(stderr, "bench_startup: the corpus gave no face\n");
    return 1;
  }

  std::vector<double> seconds, held, trimmed, peak;
  long long faces = 0;
  for (int i = 0; i < RUNS; ++i) {
    Run run;
    if (!measureInChild(support, run)) {
      std::fprintf(stderr, "bench_startup: a measuring run failed\n");
      return 1;
    }
    seconds.push_back(run.seconds);
    held.push_back(run.held);
    trimmed.push_back(run.trimmed);
    peak.push_back(run.peak);
    faces = run.faces;
  }
  if (faces != static_cast<long long>(FACES)) {
    std::fprintf(stderr, "bench_startup: the library loaded %lld of %zu faces\n", faces, FACES);
    return 1;
  }
  std::printf("construction over %lld faces, %d runs in fresh processes:\n", faces, RUNS);
  std::printf("  time:            min %7.3f s    median %7.3f s    (target < 0.25 s)\n",
              minimum(seconds), median(seconds));
  std::printf("  resident growth: min %7.1f MiB  median %7.1f MiB  (target < 200 MB)\n",
              minimum(held), median(held));
  std::printf("  after trimming:  min %7.1f MiB  median %7.1f MiB  (freed memory handed back)\n",
              minimum(trimmed), median(trimmed));
  std::printf("  peak growth:     min %7.1f MiB  median %7.1f MiB\n", minimum(peak), median(peak));
  printBreakdown(support, median(seconds));
  measureWholeCommands(support, scratch.path());
  return 0;
}
