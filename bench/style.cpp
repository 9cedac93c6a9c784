// The style classes against the classes the families are known by: Google
// Fonts' categories and the hand-made table of tools/style (tools/style/
// bolum.tsv lists each labelled family, its class and whether the classifier
// was trained on it). For held-out and for all labelled families it prints
// confusion matrices before (the first fixed decision tree, italics settled
// by the family's first face, a family taking the class most of its faces
// have) and after (the learned classifier, a family taking the class of its
// summed confidence), per face as the scan stores it and per family, and
// what classifying a face costs either way.
//
// Faces that their flags settle (monospaced, symbol, "mono" in the name) are
// the same before and after and are left out.
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/corpus.hpp"
#include "bench/measure.hpp"
#include "features/ozellik.hpp"
#include "features/stil.hpp"
#include "library/kutuphane.hpp"
#include "library/tur.hpp"
#include "platform/font_file.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;
namespace fs = std::filesystem;

constexpr std::size_t K = Ozellik::SINIF_SAYISI;
using Matris = std::array<std::array<int, K>, K>;  // [label][class]

struct Etiket {
  std::size_t sinif;
  bool ayrik;  // held out from training
};

struct Olcum {
  std::string aile;  // the labelled family
  std::size_t etiket;
  bool ayrik;
  std::string once;  // the tree's class, "yazi?" for an italic script look
  Ozellik::Stil sonra;
};

std::map<std::string, Etiket> bolumOku(const fs::path& yol) {
  std::map<std::string, Etiket> b;
  std::ifstream f(yol);
  for (std::string satir; std::getline(f, satir);) {
    if (satir.empty() || satir[0] == '#') continue;
    std::istringstream s(satir);
    std::string aile, sinif, taraf;
    std::getline(s, aile, '\t');
    std::getline(s, sinif, '\t');
    std::getline(s, taraf, '\t');
    const std::size_t k = Ozellik::sinifSirasi(sinif);
    if (k < K) b[aile] = {k, taraf == "ayrik"};
  }
  return b;
}

void yazdir(const char* baslik, const Matris& m) {
  std::printf("\n%s (rows: label, columns: class)\n%8s", baslik, "");
  for (const char* s : Ozellik::SINIFLAR) std::printf(" %6s", s);
  std::printf("   agree\n");
  int hepsi = 0, dogru = 0;
  for (std::size_t i = 0; i < K; ++i) {
    int n = 0;
    std::printf("%8s", Ozellik::SINIFLAR[i]);
    for (std::size_t j = 0; j < K; ++j) {
      std::printf(" %6d", m[i][j]);
      n += m[i][j];
    }
    hepsi += n;
    dogru += m[i][i];
    if (n) std::printf("  %5.1f%%\n", 100.0 * m[i][i] / n);
    else std::printf("       -\n");
  }
  std::printf("overall %.1f%% of %d\n", hepsi ? 100.0 * dogru / hepsi : 0.0, hepsi);
}

// What the scan stored before: an italic script look took the class of the
// family's first other face, or "yazi" when there was none.
std::vector<std::string> onceYerlesen(const std::vector<Olcum>& olcumler) {
  std::map<std::string, std::string> ilk;
  for (const Olcum& o : olcumler) {
    if (o.once != "yazi?") ilk.emplace(o.aile, o.once);
  }
  std::vector<std::string> t;
  for (const Olcum& o : olcumler) {
    auto it = ilk.find(o.aile);
    t.push_back(o.once != "yazi?" ? o.once : it == ilk.end() ? "yazi" : it->second);
  }
  return t;
}

// The class most faces of a family have (the first in class order on a tie).
std::map<std::string, std::size_t> cogunluk(const std::vector<Olcum>& olcumler,
                                            const std::vector<std::string>& turler) {
  std::map<std::string, std::array<int, K>> sayi;
  for (std::size_t i = 0; i < olcumler.size(); ++i) {
    const std::size_t k = Ozellik::sinifSirasi(turler[i]);
    if (k < K) sayi[olcumler[i].aile][k]++;
  }
  std::map<std::string, std::size_t> karar;
  for (const auto& [aile, s] : sayi) {
    std::size_t en = 0;
    for (std::size_t k = 1; k < K; ++k) if (s[k] > s[en]) en = k;
    karar[aile] = en;
  }
  return karar;
}

void rapor(const char* taraf, const std::vector<Olcum>& olcumler, bool yalnizAyrik) {
  const std::vector<std::string> once = onceYerlesen(olcumler);
  // After: the scan's own family settlement over the classifier's confidence.
  std::vector<Yuz> yuzler;
  std::vector<std::optional<Ozellik::Olasilik>> guven;
  for (const Olcum& o : olcumler) {
    Yuz y;
    y.aile = o.aile;
    y.tur = o.sonra.etiket;
    yuzler.push_back(y);
    guven.push_back(o.sonra.olasilik);
  }
  aileTurleriniBelirle(yuzler, guven);
  std::vector<std::string> sonra;
  for (const Yuz& y : yuzler) sonra.push_back(y.tur);

  Matris onceYuz{}, sonraYuz{}, kendi{}, onceAile{}, sonraAile{};
  std::map<std::string, std::size_t> etiket;
  for (std::size_t i = 0; i < olcumler.size(); ++i) {
    const Olcum& o = olcumler[i];
    if (yalnizAyrik && !o.ayrik) continue;
    etiket[o.aile] = o.etiket;
    const std::size_t a = Ozellik::sinifSirasi(once[i]), b = Ozellik::sinifSirasi(sonra[i]);
    if (a < K) onceYuz[o.etiket][a]++;
    if (b < K) sonraYuz[o.etiket][b]++;
    kendi[o.etiket][Ozellik::sinifSirasi(o.sonra.etiket)]++;
  }
  const auto onceKarar = cogunluk(olcumler, once), sonraKarar = cogunluk(olcumler, sonra);
  std::vector<std::string> yanlis;
  for (const auto& [aile, k] : etiket) {
    onceAile[k][onceKarar.at(aile)]++;
    sonraAile[k][sonraKarar.at(aile)]++;
    if (sonraKarar.at(aile) != k) {
      yanlis.push_back(aile + " (" + Ozellik::SINIFLAR[sonraKarar.at(aile)] + ")");
    }
  }
  std::printf("\n===== %s: %zu families =====\n", taraf, etiket.size());
  yazdir("BEFORE faces as stored (tree)", onceYuz);
  yazdir("AFTER faces as stored (classifier, family settled)", sonraYuz);
  yazdir("AFTER faces by their own class (classifier alone)", kendi);
  yazdir("BEFORE families", onceAile);
  yazdir("AFTER families", sonraAile);
  std::printf("families classed otherwise after:");
  for (const auto& y : yanlis) std::printf(" %s;", y.c_str());
  std::printf("\n");
}

}  // namespace

int main() {
  std::optional<fs::path> corpus = findCorpus("bench_style");
  if (!corpus) return 1;
  const auto bolum = bolumOku(fs::path(GLIFORA_SOURCE_DIR) / "tools/style/bolum.tsv");
  if (bolum.empty()) {
    std::fprintf(stderr, "bench_style: tools/style/bolum.tsv lists no families\n");
    return 1;
  }
  // (file, the labelled family it belongs to; "" to take the face's own name)
  std::vector<std::pair<fs::path, std::string>> dosyalar;
  for (const Family& f : googleFamilies(*corpus)) {
    if (bolum.count(f.name)) {
      for (const auto& d : f.files) dosyalar.push_back({d, f.name});
    }
  }
  for (const std::string& d : fontFiles(*corpus / "debian")) dosyalar.push_back({d, ""});

  std::vector<Olcum> olcumler;
  double onceSure = 0, sonraSure = 0;
  int kesin = 0;
  for (const auto& [dosya, aile] : dosyalar) {
    for (const platform::FontFace& font : platform::FontFace::openAll(dosya.string(), 1000)) {
      const std::string ad = aile.empty() ? font.familyName() : aile;
      auto b = bolum.find(ad);
      if (b == bolum.end()) continue;
      if (kesinTur(font, font.familyName())) {
        ++kesin;
        continue;
      }
      Olcum o{ad, b->second.sinif, b->second.ayrik, {}, {}};
      double t0 = threadCpuSeconds();
      o.once = Ozellik::tahmin(Ozellik::hesapla(font));
      const double t1 = threadCpuSeconds();
      o.sonra = Ozellik::stil(font);
      const double t2 = threadCpuSeconds();
      onceSure += t1 - t0;
      sonraSure += t2 - t1;
      if (o.once == "yazi" && font.isItalic()) o.once = "yazi?";
      olcumler.push_back(std::move(o));
    }
  }
  std::printf("%zu labelled faces classified (%d more settled by their flags)\n", olcumler.size(),
              kesin);
  if (olcumler.empty()) return 1;
  std::printf("cost per face (processor time): tree %.1f us, classifier %.1f us "
              "(measurements included)\n",
              1e6 * onceSure / olcumler.size(), 1e6 * sonraSure / olcumler.size());
  // What a first scan pays per file, all of it: reading the same files as
  // the scan does, on one thread.
  const double r0 = threadCpuSeconds();
  std::size_t yuzSayisi = 0;
  for (const auto& d : dosyalar) yuzSayisi += Kutuphane::oku(d.first.string(), "k", {}, 0, 0).size();
  const double okuma = threadCpuSeconds() - r0;
  const double fark = (sonraSure - onceSure) / olcumler.size() * yuzSayisi;
  std::printf("reading %zu files (%zu faces) as a scan does: %.2f s processor time; with the tree "
              "in place of the classifier about %.2f s (%+.1f%%)\n",
              dosyalar.size(), yuzSayisi, okuma, okuma - fark, 100 * fark / (okuma - fark));
  rapor("held-out families", olcumler, true);
  rapor("all labelled families", olcumler, false);
  return 0;
}
