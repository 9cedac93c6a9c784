// The page index of a large library: a library manager over 100,000 faces
// (2% tombstones, 1,000 active, collections and stars in the settings, one
// family in twenty the named instances of a variable file of its own), then
// the "dizin" request through the bridge, timed from the message to the
// reply text. For comparison, the same index built as a JSON tree and
// written by the JSON library.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/bos_kabuk.hpp"
#include "app/dizin.hpp"
#include "app/json_metni.hpp"
#include "app/kopru.hpp"
#include "bench/measure.hpp"
#include "library/kayitlar.hpp"
#include "library/kutuphane.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;
namespace fs = std::filesystem;

// Ten faces make a family, so this gives 10,000 families, of which every twentieth, 500 in all, is
// a variable one.
constexpr std::size_t FACES = 100000;
constexpr std::size_t VARIABLE_EVERY = 20;  // families
// An odd count, so the median is the time of one actual run.
constexpr int RUNS = 9;
const char* const INSTANCES[] = {"GliforaDegisken-Light", "GliforaDegisken-Regular",
                                 "GliforaDegisken-Bold"};

const char* const STYLES[] = {"Regular", "Italic",           "Bold",   "Bold Italic",
                              "Light",   "Light Italic",     "Medium", "SemiBold",
                              "Black",   "ExtraLight Italic"};
const char* const KINDS[] = {"sans", "serif", "mono", "yazi", "simge"};

// A library folder of families of ten styles, in subfolders of a hundred
// families, with names the length of real ones.
std::vector<Yuz> faces(const std::string& root) {
  std::vector<Yuz> list;
  list.reserve(FACES);
  for (std::size_t i = 0; i < FACES; ++i) {
    std::size_t family = i / 10;
    Yuz y;
    // The id equals the position in the list; main relies on this when it keys the active faces by
    // index.
    y.id = static_cast<std::int64_t>(i);
    y.kok = root;
    y.grup = "Koleksiyon " + std::to_string(family / 100);
    y.aile = "Örnek Aile " + std::to_string(family) + (family % 7 == 0 ? " Şerif" : " Sans");
    y.stil = STYLES[i % 10];
    y.ps = "OrnekAile" + std::to_string(family) + "-" + y.stil;
    y.tamAd = y.aile + " " + y.stil;
    y.yol = root + "/" + y.grup + "/" + y.ps + ".otf";
    // The ten faces of such a family share one path and take three PostScript names by turns: in
    // family 0, faces 0, 3, 6 and 9 are all Light. The `.ttf` ending set here is what main and
    // treeIndex use to tell these faces from the `.otf` ones.
    if (family % VARIABLE_EVERY == 0) {
      y.ps = INSTANCES[i % 3];
      y.yol = root + "/" + y.grup + "/Degisken" + std::to_string(family) + ".ttf";
    }
    y.tr = i % 5 == 0 ? "kısmi" : "tam";
    y.eksik = i % 5 == 0 ? "ğĞış" : "";
    y.tur = KINDS[family % 5];
    y.boyut = 40000;
    y.zaman = 1.7e9;
    // Faces 49, 99, 149 and so on fall in families 4, 9, 14, never in a multiple of 20, so no
    // variable face is a tombstone.
    if (i % 50 == 49) y.silindi = true;
    list.push_back(std::move(y));
  }
  return list;
}

// Builds the comparison index from the manager's snapshot. Tombstones keep their row, with 1 in
// the last column, but get no axes entry.
nlohmann::json treeIndex(const Kutuphane& k) {
  Kutuphane::Anlik a = k.anlik();
  nlohmann::json rows = nlohmann::json::array();
  for (const Yuz& y : *a.yuzler) {
    rows.push_back(
        {y.id, y.kok, y.grup, y.aile, y.stil, y.ps, y.tr, y.eksik, y.tur, y.olu() ? 1 : 0});
  }
  nlohmann::json active = nlohmann::json::array();
  for (const auto& [id, e] : *a.etkin) active.push_back(id);
  nlohmann::json axes = nlohmann::json::object();
  for (const Yuz& y : *a.yuzler) {
    // Every instance gets the same axis text, which is enough because main compares the two
    // replies by length alone.
    if (!y.olu() && y.yol.ends_with(".ttf")) axes[std::to_string(y.id)] = "\"wght\" 300";
  }
  // Each element is a pair that starts with a string, so the JSON library makes an object of the
  // list; the rows above, plain values, become arrays.
  return {{"fontlar", rows},
          {"eksenler", axes},
          {"etkin", active},
          {"surum", a.surum},
          {"uygSurum", "0.1.0"},
          {"ayar", ayarlarJson(k.ayarAnlik())},
          {"ulasilamayan", a.ulasilamayan},
          {"okunamayan", a.okunamayan},
          {"girisBaslat", false},
          {"dil", "tr"}};
}

}  // namespace

int main() {
  TempFolder temp("glifora-bench-index");
  fs::path support = temp.path() / "com.ardenmoor.glifora";
  fs::create_directories(support);
  std::string root = (temp.path() / "Fontlar").string();
  std::vector<Yuz> list = faces(root);
  for (const Yuz& y : list) {
    // The first face of a variable family copies the file and the other nine skip it, as copy_file
    // throws when the target exists. The `.otf` paths stay without a file.
    if (!y.yol.ends_with(".ttf") || fs::exists(y.yol)) continue;
    fs::create_directories(fs::path(y.yol).parent_path());
    fs::copy_file(fs::path(GLIFORA_SOURCE_DIR) / "testdata/fonts/degisken.ttf", y.yol);
  }
  // The manager is given only folders, so the index, the active set and the settings must be on
  // disk before it is constructed.
  std::ofstream(support / "dizin.json", std::ios::binary) << dizinMetni(list);
  EtkinHaritasi active;
  for (std::size_t i = 0; i < FACES; i += 100) {
    active[static_cast<std::int64_t>(i)] = {"kayit", list[i].yol, std::nullopt};
  }
  std::ofstream(support / "etkin.json", std::ios::binary) << etkinMetni(active);
  Ayarlar settings;
  settings.klasorler = {root};
  for (int c = 0; c < 20; ++c) {
    Koleksiyon col{"Koleksiyon " + std::to_string(c), "#2ec4b6", {}};
    // A step of 10 faces is one family and a step of 500 is fifty, so collection 1 holds families
    // 50 to 99 and no two collections overlap.
    for (int f = 0; f < 50; ++f)
      col.aileler.push_back(list[static_cast<std::size_t>(c * 500 + f * 10)].aile);
    settings.koleksiyonlar.push_back(col);
  }
  // Every third family is starred, from 0 to 597.
  for (int f = 0; f < 200; ++f)
    settings.yildiz.push_back(list[static_cast<std::size_t>(f * 30)].aile);
  std::ofstream(support / "ayarlar.json", std::ios::binary) << ayarlarMetni(settings);

  Kutuphane k({support, temp.path() / "eski", temp.path() / "fonts"});
  BosKabuk shell;
  Kopru bridge(k, shell, "0.1.0");
  std::printf("faces %zu, active %zu\n", k.anlik().yuzler->size(), k.etkinIdler().size());

  std::vector<double> direct, tree;
  std::size_t bytes = 0;
  for (int run = 0; run < RUNS; ++run) {
    Stopwatch w;
    std::string reply;
    // The callback fills a local of this run, so both the reference and the timing depend on the
    // answer arriving before istek returns. Without a value the reply stays empty and the size
    // warning below is printed.
    bridge.istek(std::optional<std::string>("{\"yol\":\"dizin\"}"),
                 [&](std::optional<std::string> value, std::optional<std::string>) {
                   if (value) reply = std::move(*value);
                 });
    direct.push_back(w.seconds());
    bytes = reply.size();

    Stopwatch t;
    // The temporary tree is freed at the end of this statement, so its time covers building,
    // writing and tearing down.
    std::string text = json(treeIndex(k));
    tree.push_back(t.seconds());
    if (text.size() != reply.size()) std::printf("warning: the two texts differ in size\n");
  }
  std::printf("index text %.1f MiB\n", mebibytes(static_cast<std::int64_t>(bytes)));
  // The first run is reported apart, yet it also counts in the median below, where one slow run
  // among nine has little effect.
  std::printf("first dizin request, reading %zu variable files: %.1f ms\n",
              FACES / 10 / VARIABLE_EVERY, direct.front() * 1000);
  std::printf("dizin request (index + JSON text): median %.1f ms, best %.1f ms (target < 300 ms)\n",
              median(direct) * 1000, minimum(direct) * 1000);
  std::printf("same index as a JSON tree, then written: median %.1f ms, best %.1f ms\n",
              median(tree) * 1000, minimum(tree) * 1000);
  // The peak is that of the whole process, so the generated list and the JSON trees count in it
  // too.
  std::printf("peak resident %.0f MiB\n", mebibytes(peakResidentBytes()));
  return 0;
}
