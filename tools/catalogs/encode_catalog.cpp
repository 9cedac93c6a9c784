// encode_catalog JOB.json: writes one outline catalog from candidate faces.
//
// The job (made by build_catalogs.py) names the catalog's em, the output file,
// optionally the information file and a catalog whose families are to be left
// out, and the candidates: each one face of a design, given as its files (one
// font, or the unicode-subset files of one web font) with the package it came
// from, a family name and category when the source states them, and the
// source's name and address, and the face's weight when the source names
// it (else the font's weight class is taken). A candidate marked "yuzler"
// stands for every face of its file.
//
// Per family the first package that offers it wins. Of that package's faces
// the regular one (upright, closest to weight 400 and normal width) is kept,
// provided its files read and map every letter A-Z and a-z, and beside it the
// family's other main styles at the regular's width where they exist: bold
// (upright, 600 or heavier, closest to 700), italic (closest to 400), bold
// italic, and the lightest and the heaviest upright weights; each face once,
// under the family's name, the regular first. A family is left out when its
// category is "icons", when its regular's letters are no text
// (yazi_denetimi.hpp), and when it draws the same letters as a family left
// out for either reason. A kept family's category becomes the library's
// style class (tur_sinifi.hpp), the same for all its faces. What is kept and
// what is skipped, with the reason, goes to standard output.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/font_file.hpp"
#include "platform/parallel.hpp"
#include "platform/regular_file.hpp"
#include "tools/catalogs/tur_sinifi.hpp"
#include "tools/catalogs/yazi_denetimi.hpp"
#include "webcatalog/web_dizin.hpp"

namespace {

namespace fs = std::filesystem;
using glifora::WebDizin;
using glifora::platform::FontFace;
using nlohmann::json;

struct Aday {
  std::string aile, tur, paket, kaynak, adres;
  std::vector<std::string> dosyalar;
  long yuzNo = 0;
  // Read from the first file.
  bool okundu = false, italik = false;
  int agirlik = 0, genislik = 5;  // agirlik: as the job names it, else read
  std::size_t sira = 0;
};

std::uint16_t os2Alani(const FontFace& face, std::size_t at, std::uint16_t yoksa) {
  auto os2 = face.table(glifora::platform::tableTag('O', 'S', '/', '2'));
  if (os2.size() < at + 2) return yoksa;
  return std::uint16_t(os2[at] << 8 | os2[at + 1]);
}

// The faces a job entry stands for: its own, or each whole face of its one
// file (named instances of a variable font are left out: their OS/2 table is
// the default instance's, so their weight could not be told).
std::vector<Aday> yuzlereAc(const Aday& aday, bool herYuz) {
  if (!herYuz) return {aday};
  std::vector<Aday> out;
  for (const auto& name : glifora::platform::facePostScriptNames(aday.dosyalar.front())) {
    if (name.index >> 16) continue;
    Aday a = aday;
    a.yuzNo = name.index;
    out.push_back(a);
  }
  if (out.empty()) out.push_back(aday);  // reported as unreadable below
  return out;
}

std::optional<FontFace> yuzAc(const std::string& dosya, long yuzNo, double boy) {
  auto faces = FontFace::openAll(dosya, boy);
  auto names = glifora::platform::facePostScriptNames(dosya);
  for (std::size_t i = 0; i < faces.size() && i < names.size(); ++i)
    if (names[i].index == yuzNo) return faces[i];
  return std::nullopt;
}

void ilkDosyayiOku(Aday& a) {
  auto face = yuzAc(a.dosyalar.front(), a.yuzNo, 1000);
  if (!face) return;
  a.okundu = true;
  if (a.aile.empty()) a.aile = face->familyName();
  a.italik = face->isItalic();
  if (a.agirlik <= 0) a.agirlik = os2Alani(*face, 4, 400);
  a.genislik = os2Alani(*face, 6, 5);
}

// The candidate's face in each of its files, or the first file that does not read.
std::vector<FontFace> yuzleriAc(const Aday& a, std::string& okunamayan) {
  std::vector<FontFace> yuzler;
  for (const auto& d : a.dosyalar) {
    auto face = yuzAc(d, a.yuzNo, 1000);
    if (!face) {
      okunamayan = fs::path(d).filename().string();
      return {};
    }
    yuzler.push_back(*face);
  }
  return yuzler;
}

// "" when every file reads and A-Z a-z are all mapped by one of them, else why not.
std::string kapsamSorunu(const std::vector<FontFace>& yuzler, const std::string& okunamayan) {
  if (!okunamayan.empty()) return "unreadable file " + okunamayan;
  std::string eksik;
  for (char32_t c : std::u32string(U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
    bool var = std::any_of(yuzler.begin(), yuzler.end(), [&](const FontFace& f) { return f.glyphIndex(c) != 0; });
    if (!var) eksik += char(c);
  }
  return eksik.empty() ? "" : "no Latin letters (missing " + eksik + ")";
}

// "700 italic", as the builder's report names a kept style.
std::string stilAdi(const Aday& a) { return std::to_string(a.agirlik) + (a.italik ? " italic" : ""); }

// The styles kept beside the regular face `duz`, from its package's faces
// `secenek`: those at the regular's width, each the closest to its style's
// weight among the faces that read whole with their Latin letters, each face
// once. The order is the catalog's: upright before italic, lighter first.
std::vector<const Aday*> digerStiller(const Aday& duz, const std::vector<const Aday*>& secenek) {
  std::vector<const Aday*> ayni;
  for (const Aday* a : secenek)
    if (a->genislik == duz.genislik && a != &duz) ayni.push_back(a);
  std::map<const Aday*, bool> okunur;
  auto tamam = [&](const Aday* a) {
    auto [it, yeni] = okunur.emplace(a, false);
    if (yeni) {
      std::string okunamayan;
      it->second = kapsamSorunu(yuzleriAc(*a, okunamayan), okunamayan).empty();
    }
    return it->second;
  };
  std::vector<const Aday*> secilen;
  // The face of the style: the first that reads of those the filter admits,
  // in the order of the key (a face already kept is not kept again).
  auto sec = [&](auto kabul, auto anahtar) {
    std::vector<const Aday*> aday;
    for (const Aday* a : ayni)
      if (kabul(*a)) aday.push_back(a);
    std::sort(aday.begin(), aday.end(),
              [&](const Aday* x, const Aday* y) { return std::tuple(anahtar(*x), x->sira) < std::tuple(anahtar(*y), y->sira); });
    for (const Aday* a : aday) {
      if (!tamam(a)) continue;
      if (std::find(secilen.begin(), secilen.end(), a) == secilen.end()) secilen.push_back(a);
      return;
    }
  };
  auto yakin = [](int agirlik) { return [agirlik](const Aday& a) { return std::abs(a.agirlik - agirlik); }; };
  sec([](const Aday& a) { return !a.italik && a.agirlik >= 600; }, yakin(700));
  sec([](const Aday& a) { return a.italik; }, yakin(400));
  sec([](const Aday& a) { return a.italik && a.agirlik >= 600; }, yakin(700));
  sec([&](const Aday& a) { return !a.italik && a.agirlik < duz.agirlik; }, [](const Aday& a) { return a.agirlik; });
  sec([&](const Aday& a) { return !a.italik && a.agirlik > duz.agirlik; }, [](const Aday& a) { return -a.agirlik; });
  // The same outline files under two weights would be one face twice.
  std::erase_if(secilen, [&](const Aday* a) { return a->dosyalar == duz.dosyalar && a->yuzNo == duz.yuzNo; });
  std::sort(secilen.begin(), secilen.end(),
            [](const Aday* x, const Aday* y) { return std::tuple(x->italik, x->agirlik, x->sira) < std::tuple(y->italik, y->agirlik, y->sira); });
  return secilen;
}

bool yaz(const fs::path& yol, const void* veri, std::size_t boyut) {
  return glifora::platform::writeFileAtomically(yol.string(),
                                                std::string_view(static_cast<const char*>(veri), boyut));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s JOB.json\n", argv[0]);
    return 2;
  }
  json is;
  try {
    std::ifstream in(argv[1]);
    is = json::parse(in);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot read %s: %s\n", argv[1], e.what());
    return 2;
  }
  const auto em = is.value("em", 1000);
  const fs::path cikti = is.at("katalog").get<std::string>();
  // Families left out by name, with the reason: those of another catalog,
  // and those the job names (symbol fonts that map pictures at the letters).
  std::map<std::string, std::string> haric = is.value("disla", std::map<std::string, std::string>());
  if (is.contains("haric")) {
    auto dizin = WebDizin::yukle(is["haric"].get<std::string>());
    if (!dizin) {
      std::fprintf(stderr, "cannot load %s\n", is["haric"].get<std::string>().c_str());
      return 1;
    }
    for (const auto& f : dizin->fontlar()) haric.emplace(f.aile, "in the Google Fonts catalog");
  }

  std::vector<Aday> adaylar;
  for (const auto& j : is.at("adaylar")) {
    Aday a;
    a.aile = j.value("aile", "");
    a.tur = j.value("tur", "");
    a.paket = j.value("paket", "");
    a.kaynak = j.value("kaynak", "");
    a.adres = j.value("adres", "");
    a.agirlik = std::clamp(j.value("agirlik", 0), 0, 1000);
    a.dosyalar = j.at("dosyalar").get<std::vector<std::string>>();
    if (a.dosyalar.empty()) continue;
    for (auto& y : yuzlereAc(a, j.value("yuzler", false))) {
      y.sira = adaylar.size();
      adaylar.push_back(std::move(y));
    }
  }
  glifora::platform::parallelFor(adaylar.size(), [&](std::size_t i) { ilkDosyayiOku(adaylar[i]); });

  // Family -> the package that offers it first, and that package's faces.
  std::map<std::string, std::string> ilkPaket;
  std::map<std::string, std::vector<const Aday*>> yuzleri;
  std::set<std::pair<std::string, std::string>> bildirildi;
  std::vector<std::string> aileSirasi;
  for (const auto& a : adaylar) {
    if (!a.okundu) {
      std::printf("skipped %s from %s: unreadable file %s\n", a.aile.empty() ? "?" : a.aile.c_str(),
                  a.paket.c_str(), fs::path(a.dosyalar.front()).filename().c_str());
      continue;
    }
    if (a.aile.empty()) {
      std::printf("skipped a face of %s: no family name\n", a.paket.c_str());
      continue;
    }
    auto [it, yeni] = ilkPaket.emplace(a.aile, a.paket);
    if (yeni) aileSirasi.push_back(a.aile);
    if (it->second != a.paket) {
      if (bildirildi.emplace(a.aile, a.paket).second)
        std::printf("skipped %s from %s: duplicate family (kept %s)\n", a.aile.c_str(), a.paket.c_str(),
                    it->second.c_str());
      continue;
    }
    yuzleri[a.aile].push_back(&a);
  }

  struct Secilen {
    WebDizin::KodlanacakAile aile;
    const Aday* aday = nullptr;
    std::vector<const Aday*> stiller;  // the other styles kept, in catalog order
    std::string sorun;
    std::string iz;            // harfIzi of the chosen face
    bool yaziDegil = false;    // left out as icons or for letters that are no text
  };
  std::vector<Secilen> secilen(aileSirasi.size());
  glifora::platform::parallelFor(aileSirasi.size(), [&](std::size_t i) {
    const auto& ad = aileSirasi[i];
    if (auto h = haric.find(ad); h != haric.end()) {
      secilen[i].sorun = h->second;
      return;
    }
    auto secenek = yuzleri.at(ad);
    auto uzaklik = [](const Aday* a) {
      return std::tuple(a->italik, std::abs(a->agirlik - 400), std::abs(a->genislik - 5), a->agirlik, a->sira);
    };
    std::sort(secenek.begin(), secenek.end(), [&](auto* x, auto* y) { return uzaklik(x) < uzaklik(y); });
    // A face that does not read whole or lacks Latin letters gives way to the
    // next best; a family is dropped once three faces failed.
    for (std::size_t k = 0; k < secenek.size() && k < 3; ++k) {
      std::string okunamayan;
      std::vector<FontFace> yuzler = yuzleriAc(*secenek[k], okunamayan);
      std::string sorun = kapsamSorunu(yuzler, okunamayan);
      if (k == 0) secilen[i].sorun = sorun;
      if (!sorun.empty()) continue;
      const Aday& a = *secenek[k];
      Secilen& s = secilen[i];
      s.iz = glifora::katalog::harfIzi(yuzler);
      if (glifora::katalog::kategori(a.tur) == "icons") {
        s.sorun = "icon font (category icons)";
      } else {
        s.sorun = glifora::katalog::yaziDegil(yuzler);
      }
      if (!s.sorun.empty()) {
        s.yaziDegil = true;
        return;
      }
      s.aday = &a;
      s.aile = {a.aile, glifora::katalog::turSinifi(a.tur, yuzler.front(), a.aile), std::uint16_t(a.agirlik),
                a.dosyalar, a.yuzNo, a.italik};
      s.stiller = digerStiller(a, secenek);
      return;
    }
  });

  // The same letters under another name are the same design: where one name
  // was left out as no text, so is the other.
  std::map<std::string, std::string> disaridakiIz;
  for (std::size_t i = 0; i < secilen.size(); ++i)
    if (secilen[i].yaziDegil) disaridakiIz.emplace(secilen[i].iz, aileSirasi[i]);
  for (auto& s : secilen) {
    if (!s.aday) continue;
    if (auto it = disaridakiIz.find(s.iz); it != disaridakiIz.end()) {
      s.sorun = "same letters as " + it->second + ", left out as no text";
      s.aday = nullptr;
    }
  }

  std::vector<const Secilen*> sirali;
  for (std::size_t i = 0; i < secilen.size(); ++i) {
    if (secilen[i].aday) {
      sirali.push_back(&secilen[i]);
    } else {
      std::printf("skipped %s from %s: %s\n", aileSirasi[i].c_str(), ilkPaket[aileSirasi[i]].c_str(),
                  secilen[i].sorun.c_str());
    }
  }
  std::sort(sirali.begin(), sirali.end(), [](auto* x, auto* y) { return x->aile.aile < y->aile.aile; });

  std::vector<WebDizin::KodlanacakAile> aileler;
  std::map<std::string, int> kaynakSayisi;
  json bilgi = json::object();
  for (const auto* s : sirali) {
    const Aday& a = *s->aday;
    std::string stiller;
    for (const Aday* d : s->stiller) stiller += (stiller.empty() ? "; also " : ", ") + stilAdi(*d);
    std::printf("included %s (%s, %d) from %s %s%s\n", a.aile.c_str(), s->aile.tur.c_str(), a.agirlik,
                a.paket.c_str(), fs::path(a.dosyalar.front()).filename().c_str(), stiller.c_str());
    aileler.push_back(s->aile);
    for (const Aday* d : s->stiller)
      aileler.push_back({a.aile, s->aile.tur, std::uint16_t(d->agirlik), d->dosyalar, d->yuzNo, d->italik});
    // Counted per source: its name's first word ("Debian", "Fontsource", "Expo").
    ++kaynakSayisi[a.kaynak.substr(0, a.kaynak.find(' '))];
    bilgi[a.aile] = {a.kaynak, a.adres};
  }

  auto bytes = WebDizin::kodla(aileler, std::uint16_t(em));
  if (!bytes) {
    std::fprintf(stderr, "the encoder could not read a family's files\n");
    return 1;
  }
  if (!yaz(cikti, bytes->data(), bytes->size())) {
    std::fprintf(stderr, "cannot write %s\n", cikti.c_str());
    return 1;
  }
  if (is.contains("bilgi")) {
    std::string metin = bilgi.dump(1, ' ', false) + "\n";
    if (!yaz(is["bilgi"].get<std::string>(), metin.data(), metin.size())) {
      std::fprintf(stderr, "cannot write %s\n", is["bilgi"].get<std::string>().c_str());
      return 1;
    }
  }
  std::printf("%s: %zu families, %zu faces, %zu bytes, em %d;", cikti.filename().c_str(), sirali.size(),
              aileler.size(), bytes->size(), em);
  for (const auto& [kaynak, n] : kaynakSayisi) std::printf(" %s %d", kaynak.c_str(), n);
  std::printf("\n");
  return 0;
}
