// The finder's search of the web catalogs, on small catalogs encoded at test
// time from the system's fonts and handed over through the resource folder
// the program reads its catalogs from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "embedding/font_ag.hpp"
#include "finder/bufont_yaniti.hpp"
#include "library/kutuphane.hpp"
#include "finder/test_gorsel.hpp"
#include "platform/resources.hpp"
#include "platform/test_fonts.hpp"
#include "platform/vision/image.hpp"
#include "webcatalog/web_dizin.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Aile {
  std::string aile, dosyaAilesi, stil;
  std::uint16_t agirlik = 400;
  bool italik = false;
};

// The raw DEFLATE bytes of a catalog of these system fonts; nothing when one
// is not installed.
std::optional<std::vector<std::uint8_t>> katalogBaytlari(const std::vector<Aile>& aileler) {
  std::vector<WebDizin::KodlanacakAile> liste;
  for (const Aile& a : aileler) {
    const fs::path dosya = platform::systemFontFile(a.dosyaAilesi, a.stil);
    if (dosya.empty()) return std::nullopt;
    liste.push_back({a.aile, "sans-serif", a.agirlik, {dosya.string()}, 0, a.italik});
  }
  return WebDizin::kodla(liste, 1000);
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// the caller reads it. Binary mode keeps catalog bytes from being altered as text.
void yaz(const fs::path& yol, const std::string& icerik) {
  std::ofstream(yol, std::ios::binary) << icerik;
}

// A resource folder of its own, named by GLIFORA_RESOURCES while it lives.
class Kaynaklar {
 public:
  // BuFont loads each catalog on first request and remembers the outcome, even a failed one. A
  // test must therefore create this object and write its files before the first lookup, and use a
  // new BuFont for other contents.
  Kaynaklar() {
    // mkdtemp replaces the six X in place, so it needs a writable string. The pointer it returns
    // points into that string, and klasor_ takes its copy while the string still lives.
    std::string kalip = (fs::temp_directory_path() / "glifora-webara-XXXXXX").string();
    klasor_ = ::mkdtemp(kalip.data());
    ::setenv("GLIFORA_RESOURCES", klasor_.c_str(), 1);
  }
  // Tests declare this object before their BuFont, so the BuFont is destroyed first and the folder
  // goes last.
  ~Kaynaklar() {
    ::unsetenv("GLIFORA_RESOURCES");
    fs::remove_all(klasor_);
  }
  // False when a font of the catalog is not installed.
  bool katalog(const std::string& ad, const std::vector<Aile>& aileler) {
    const auto baytlar = katalogBaytlari(aileler);
    if (!baytlar) return false;
    yaz(klasor_ / ad, std::string(baytlar->begin(), baytlar->end()));
    return true;
  }
  const fs::path& klasor() const { return klasor_; }

 private:
  fs::path klasor_;
};

const Aile DEJAVU_SANS{"DejaVu Sans", "DejaVu Sans", "Book"};
const Aile DEJAVU_SERIF{"DejaVu Serif", "DejaVu Serif", "Book"};
const Aile LIBERATION_SERIF{"Liberation Serif", "Liberation Serif", "Regular"};
const Aile LIBERATION_MONO{"Liberation Mono", "Liberation Mono", "Regular"};
const Aile LIBERATION_SANS{"Liberation Sans", "Liberation Sans", "Regular"};

// If the picture cannot be read or yields no query, a default Sorgu comes back in place of an
// error. Callers therefore check that s.k.h is above zero before they divide by it.
BuFont::Sorgu satirSorgusu() {
  const std::optional<BuFont::Gorsel> g = BuFont::gorselOku(test::resim("satir.png"));
  return g ? BuFont::sorgu(*g).value_or(BuFont::Sorgu{}) : BuFont::Sorgu{};
}

std::string tekrar(const std::string& parca, int kez) {
  std::string s;
  for (int i = 0; i < kez; ++i) s += parca;
  return s;
}

TEST(WebArama, GridColumnsAndBlending) {
  struct Izgara {
    double oran;
    std::int64_t kaba, ince;
  };
  // The columns are the ratio times the rows, cut to a whole number and held between 16 and 16
  // times the rows. Ratio 10 gives 320 and 480 unbounded; ratio 20 would give 640 and 960 but
  // stops at 512 and 768; ratio 0.2 gives 6 and 9, raised to 16.
  for (const Izgara& c : {Izgara{10, 320, 480}, Izgara{20, 512, 768}, Izgara{0.2, 16, 16}}) {
    EXPECT_EQ(BuFont::izgaraSutunlari(c.oran, 32), c.kaba) << c.oran;
    EXPECT_EQ(BuFont::izgaraSutunlari(c.oran, 48), c.ince) << c.oran;
  }
  struct Karisim {
    float f, s;
    const char* onek;
    float puan;
  };
  // With both scores, 0.6 and 0.8 blend to 0.7. A missing shape score still leaves 0.5 from a
  // similarity of 0.8, and a missing similarity leaves the shape score as it is. The "kt" prefix
  // then takes off 0.003, so 0.7 becomes 0.697. With both missing, "gf" must stay exactly at YOK,
  // the mark for no score.
  for (const Karisim& c : {Karisim{BuFont::YOK, 0.8f, "gf", 0.5f},
                           Karisim{BuFont::YOK, 0.8f, "kt", 0.497f},
                           Karisim{0.6f, 0.8f, "gf", 0.7f}, Karisim{0.6f, 0.8f, "kt", 0.697f},
                           Karisim{0.6f, BuFont::YOK, "kt", 0.597f},
                           Karisim{BuFont::YOK, BuFont::YOK, "gf", BuFont::YOK}}) {
    EXPECT_NEAR(BuFont::webPuani(c.f, c.s, c.onek), c.puan, 1e-6) << c.f << " " << c.s << c.onek;
  }
}

// The recognised line is drawn in DejaVu Sans; the catalogs hold it twice in
// "webdizin" and once more in "katalog", among other families.
TEST(WebArama, FindsTheFamilyOnceAcrossCatalogsAndGivesThePageItsRows) {
  Kaynaklar k;
  // DejaVu Sans sits at positions 1 and 3 here and at 1 in the second catalog. dizindeAra drops
  // the repeat within a catalog by exact name, and webAdimi drops the one across catalogs by
  // lower-cased name.
  if (!k.katalog("webdizin.bin", {LIBERATION_SERIF, DEJAVU_SANS, DEJAVU_SERIF, DEJAVU_SANS,
                                  LIBERATION_MONO}) ||
      !k.katalog("katalog.bin", {LIBERATION_SANS, DEJAVU_SANS})) {
    GTEST_SKIP() << "needs fonts-dejavu-core and fonts-liberation";
  }
  // The second entry is not an array, so the reader skips it; the valid entry beside it must still
  // reach the page.
  yaz(k.klasor() / "katalog_bilgi.json",
      R"({"Liberation Sans": ["Velvetyne", "https://velvetyne.fr/x"], "Bozuk": 3})");
  const std::optional<BuFont::Gorsel> g = BuFont::gorselOku(test::resim("satir.png"));
  ASSERT_TRUE(g);
  BuFont bufont;
  const std::optional<BuFont::Sonuc> sonuc = bufont.ara(*g, std::nullopt, {}, 30, 8);
  ASSERT_TRUE(sonuc);
  // Seven families, one name twice in "webdizin" and once more in "katalog".
  ASSERT_EQ(sonuc->web.size(), 5u);
  EXPECT_EQ(bufont.webAile(sonuc->web[0].kaynak, sonuc->web[0].no), "DejaVu Sans");
  std::set<std::string> adlar;
  for (const auto& w : sonuc->web) {
    EXPECT_TRUE(adlar.insert(bufont.webAile(w.kaynak, w.no)).second) << w.kaynak << " " << w.no;
    EXPECT_GT(w.puan, BuFont::YOK);
  }
  for (std::size_t i = 1; i < sonuc->web.size(); ++i) {
    EXPECT_GE(sonuc->web[i - 1].puan, sonuc->web[i].puan);
  }

  const Json web = bufontYaniti(*sonuc, {}, katalogKaynaklari(bufont))["web"];
  ASSERT_EQ(web.size(), 5u);
  EXPECT_EQ(web[0]["aile"], "DejaVu Sans");
  EXPECT_EQ(web[0]["agirlik"], 400);
  // rfind with start 0 can match only at the beginning, so this is a prefix test. "iVBOR" is how
  // the PNG signature begins in base64.
  EXPECT_EQ(web[0]["onizleme"].get<std::string>().rfind("data:image/png;base64,iVBOR", 0), 0u);
  // Liberation Sans is only in the second catalog, so its row must carry that catalog's details.
  // Its rank is not fixed, hence the search by name, and the flag keeps the loop from passing when
  // the row is absent.
  bool katalogSatiri = false;
  for (const Json& satir : web) {
    if (satir["aile"] != "Liberation Sans") continue;
    katalogSatiri = true;
    EXPECT_EQ(satir["katalog"], true);
    EXPECT_EQ(satir["kaynak"], "Velvetyne");
    EXPECT_EQ(satir["link"], "https://velvetyne.fr/x");
  }
  EXPECT_TRUE(katalogSatiri) << web.dump();
  // Source 2 is the DaFont index, not a catalog.
  EXPECT_FALSE(bufont.dizin(2));
}

// A family's styles are faces of one name: the search gives the family once,
// with the face of its styles that drew the picture (DejaVu Sans Book),
// wherever that face stands among them.
TEST(WebArama, AFamilysStylesComeBackAsOneFamily) {
  Kaynaklar k;
  const Aile kalin{"DejaVu Sans", "DejaVu Sans", "Bold", 700};
  const Aile egik{"DejaVu Sans", "DejaVu Sans", "Oblique", 400, true};
  const Aile ince{"DejaVu Sans", "DejaVu Sans", "ExtraLight", 200};
  const Aile serifItalik{"DejaVu Serif", "DejaVu Serif", "Italic", 400, true};
  if (!k.katalog("webdizin.bin", {kalin, DEJAVU_SANS, egik, ince, LIBERATION_SERIF, DEJAVU_SERIF,
                                  serifItalik})) {
    GTEST_SKIP() << "needs fonts-dejavu-core, fonts-dejavu-extra and fonts-liberation";
  }
  const std::optional<BuFont::Gorsel> g = BuFont::gorselOku(test::resim("satir.png"));
  ASSERT_TRUE(g);
  BuFont bufont;
  const std::optional<BuFont::Sonuc> sonuc = bufont.ara(*g, std::nullopt, {}, 30, 8);
  ASSERT_TRUE(sonuc);
  ASSERT_EQ(sonuc->web.size(), 3u);
  EXPECT_EQ(sonuc->web[0].kaynak, 0);
  EXPECT_EQ(sonuc->web[0].no, 1) << "the Book face of DejaVu Sans";
  const Json web = bufontYaniti(*sonuc, {}, katalogKaynaklari(bufont, false))["web"];
  std::vector<std::string> adlar;
  for (const Json& satir : web) adlar.push_back(satir["aile"]);
  std::sort(adlar.begin() + 1, adlar.end());
  EXPECT_EQ(adlar, (std::vector<std::string>{"DejaVu Sans", "DejaVu Serif", "Liberation Serif"}));
  EXPECT_EQ(web[0]["agirlik"], 400);
}

// No embedding model yet: the prototype lookup runs and yields nothing, so a
// query vector changes no result.
TEST(WebArama, WithoutAModelTheQueryVectorAddsNothing) {
  Kaynaklar k;
  if (!k.katalog("webdizin.bin", {DEJAVU_SANS, LIBERATION_SERIF, DEJAVU_SERIF})) {
    GTEST_SKIP() << "fonts missing";
  }
  BuFont bufont;
  const BuFont::Dizin dizin = bufont.dizin(0);
  ASSERT_TRUE(dizin);
  const BuFont::Sorgu s = satirSorgusu();
  ASSERT_GT(s.k.h, 0);
  const double oran = double(s.k.w) / double(s.k.h);
  const std::vector<std::string> yazimlar = BuFont::varyantlar(s);
  auto ara = [&](const std::optional<BuFont::Vektor>& e) {
    return bufont.dizindeAra(*dizin, "gf", s, e, oran, yazimlar, 13, std::nullopt, true, 3);
  };
  const BuFont::Bulunan sekille = ara(std::nullopt);
  // The vector is close to unit length, as 128 × 0.088² is about 0.99. With no prototypes every
  // similarity stays at YOK, no candidate joins and the blend gets the same inputs, so even the
  // scores must be equal.
  EXPECT_EQ(ara(BuFont::Vektor(128, 0.088f)), sekille);
  // The list keeps one empty entry per family, so positions still match family numbers.
  EXPECT_EQ(bufont.webPrototipler(*dizin, "gf", false),
            std::vector<std::optional<BuFont::Vektor>>(3));
  ASSERT_FALSE(sekille.empty());
  EXPECT_EQ(dizin->fontlar()[std::size_t(sekille[0].first)].aile, "DejaVu Sans");
}

// "More like this" on a library face: the catalog families nearest to its
// prototype, best first, each name once, its own family left out.
TEST(WebArama, FamiliesNearestToALibraryFace) {
  const fs::path ag = platform::resourceDir() / "fontag.onnx";
  const fs::path bold = platform::systemFontFile("DejaVu Sans", "Bold");
  Kaynaklar k;
  if (!fs::exists(ag) || bold.empty() ||
      !k.katalog("webdizin.bin", {LIBERATION_SERIF, DEJAVU_SANS, DEJAVU_SERIF, LIBERATION_MONO}) ||
      !k.katalog("katalog.bin", {LIBERATION_SANS, DEJAVU_SANS})) {
    GTEST_SKIP() << "needs the network, fonts-dejavu-core and fonts-liberation";
  }
  fs::copy_file(ag, k.klasor() / "fontag.onnx");
  if (!FontAg::shared().hazir()) GTEST_SKIP() << "the network was loaded before without its file";
  // The prototypes it computes stay with the test, not in the support
  // folder of whoever runs it.
  struct Onbellek {
    std::optional<std::string> onceki;
    explicit Onbellek(const fs::path& yer) {
      if (const char* v = std::getenv("FONTAG_ONBELLEK")) onceki = v;
      ::setenv("FONTAG_ONBELLEK", yer.c_str(), 1);
    }
    ~Onbellek() {
      if (onceki) {
        ::setenv("FONTAG_ONBELLEK", onceki->c_str(), 1);
      } else {
        ::unsetenv("FONTAG_ONBELLEK");
      }
    }
  } onbellek(k.klasor() / "agvektor.bin");
  std::vector<Yuz> yuzler = Kutuphane::oku(bold.string(), bold.parent_path().string(), std::nullopt, 0, 0);
  ASSERT_EQ(yuzler.size(), 1u);
  ASSERT_EQ(yuzler[0].aile, "DejaVu Sans");
  BuFont bufont;
  const std::vector<BuFont::Sonuc::Web> web = bufont.webBenzerleri(0, yuzler, 3);
  ASSERT_EQ(web.size(), 3u);
  std::set<std::string> adlar;
  for (std::size_t i = 0; i < web.size(); ++i) {
    const std::string ad = bufont.webAile(web[i].kaynak, web[i].no);
    EXPECT_NE(ad, "DejaVu Sans");
    EXPECT_TRUE(adlar.insert(ad).second) << ad;
    EXPECT_LE(web[i].puan, 1.0f + 1e-5f);
    if (i > 0) {
      EXPECT_GE(web[i - 1].puan, web[i].puan);
    }
  }
  EXPECT_EQ(bufont.webBenzerleri(0, yuzler, 10).size(), 4u) << "five families, one of them its own";
  EXPECT_TRUE(bufont.webBenzerleri(7, yuzler, 3).empty());
  EXPECT_TRUE(bufont.webBenzerleri(0, yuzler, 0).empty());
}

TEST(WebArama, MissingOrDamagedCatalogsContributeNothing) {
  // The first pass has an empty folder, the second has files that cannot be decoded. The picture
  // search itself must succeed in both, with only its web part empty.
  for (const bool bozuk : {false, true}) {
    Kaynaklar k;
    if (bozuk) {
      yaz(k.klasor() / "webdizin.bin", "GLWD, but not deflated");
      yaz(k.klasor() / "katalog.bin", "");
      // The JSON breaks off inside an array. The reader parses without exceptions and gets a value
      // that is not an object, which leaves the map empty.
      yaz(k.klasor() / "katalog_bilgi.json", "{\"yarim\": [");
    }
    const std::optional<BuFont::Gorsel> g = BuFont::gorselOku(test::resim("satir.png"));
    ASSERT_TRUE(g);
    BuFont bufont;
    const std::optional<BuFont::Sonuc> sonuc = bufont.ara(*g, std::nullopt, {}, 30, 8);
    ASSERT_TRUE(sonuc) << bozuk;
    EXPECT_TRUE(sonuc->web.empty()) << bozuk;
    EXPECT_FALSE(bufont.dizin(0)) << bozuk;
    EXPECT_FALSE(bufont.dizin(1)) << bozuk;
    EXPECT_EQ(bufont.webAile(0, 0), "") << bozuk;
    EXPECT_FALSE(bufont.webOnizleme(0, "Yazı")) << bozuk;
    EXPECT_TRUE(bufont.katalogBilgi().empty()) << bozuk;
  }
}

TEST(WebArama, TextsOfEightyScalarsAreNotDrawn) {
  Kaynaklar k;
  if (!k.katalog("webdizin.bin", {DEJAVU_SANS, LIBERATION_SERIF})) GTEST_SKIP() << "fonts missing";
  BuFont bufont;
  const BuFont::Dizin dizin = bufont.dizin(0);
  ASSERT_TRUE(dizin);
  // Scalars, not bytes: "ğ" takes two.
  const std::optional<BuFont::Cizim> cizim = BuFont::atlasCiz(*dizin, 0, tekrar("ğ", 79));
  ASSERT_TRUE(cizim);
  EXPECT_EQ(cizim->eksik, 0);
  const WebDizin::Yerlesim yerlesim = dizin->yerlesim(0, tekrar("ğ", 79), 64);
  // The drawing adds 20 blank pixels on each side and cuts the sum to whole pixels, so the same
  // cut is applied here.
  EXPECT_EQ(cizim->g.w, std::int64_t(yerlesim.genislik + 40));
  // Every letter inked, the last as the first: the line is drawn whole.
  ASSERT_EQ(yerlesim.konum.size(), 79u);
  for (std::size_t i = 0; i < yerlesim.konum.size(); ++i) {
    // A letter's columns run from its own position to that of the next one; the last letter ends
    // at the width of the line.
    const double son = i + 1 < yerlesim.konum.size() ? yerlesim.konum[i + 1].x : yerlesim.genislik;
    std::int64_t murekkep = 0;
    for (std::int64_t x = 20 + std::int64_t(yerlesim.konum[i].x); x < 20 + std::int64_t(son); ++x) {
      for (std::int64_t y = 0; y < cizim->g.h; ++y) {
        murekkep += cizim->g.p[std::size_t(y * cizim->g.w + x)] < 128;
      }
    }
    EXPECT_GT(murekkep, 100) << "letter " << i;
  }
  EXPECT_FALSE(BuFont::atlasCiz(*dizin, 0, tekrar("ğ", 80)));
  EXPECT_FALSE(BuFont::atlasCiz(*dizin, 0, ""));

  BuFont::Sorgu s = satirSorgusu();
  ASSERT_GT(s.k.h, 0);
  // Too long to draw, the text gets no score in the coarse or the fine pass. The families are
  // still returned, each at YOK, not left out.
  s.metin = tekrar("a", 80);
  const double oran = double(s.k.w) / double(s.k.h);
  const BuFont::Bulunan bulunan =
      bufont.dizindeAra(*dizin, "gf", s, std::nullopt, oran, {s.metin}, 80, std::nullopt, true, 5);
  ASSERT_EQ(bulunan.size(), 2u);
  for (const auto& [no, puan] : bulunan) EXPECT_EQ(puan, BuFont::YOK) << no;
}

// Catalog bytes written by hand (as inflated): every character of
// `metin` a plain box, the first one in the heavy family also followed by
// `agirlik` loops that go round a square and back, which leave no ink but
// keep the rasteriser busy.
std::string elYapimiKatalog(const std::string& metin, int agirlik) {
  std::string b;
  auto u16 = [&](std::uint16_t v) { b += char(v & 0xFF), b += char(v >> 8); };
  auto leb = [&](std::uint64_t v) {
    do {
      const std::uint8_t bayt = v & 0x7F;
      v >>= 7;
      b += char(v ? bayt | 0x80 : bayt);
    } while (v);
  };
  u16(64);  // em: one unit a pixel at the finder's drawing size
  u16(std::uint16_t(metin.size()));
  for (const unsigned char c : metin) b += std::string{char(c), 0, 0, 0};
  u16(2);
  for (const int agir : {0, agirlik}) {
    const std::string ad = agir ? "Ağır" : "Hafif";
    b += char(ad.size()) + ad + char(0);
    u16(400), b += char(0), u16(60), u16(10);
    for (std::size_t k = 0; k < metin.size(); ++k) {
      std::string yol;
      std::int64_t px = 0, py = 0;
      auto nokta = [&](std::int64_t x, std::int64_t y) {
        for (const std::int64_t d : {x - px, y - py}) {
          std::uint64_t z = (std::uint64_t(d) << 1) ^ std::uint64_t(d >> 63);
          do {
            const std::uint8_t bayt = z & 0x7F;
            z >>= 7;
            yol += char(z ? bayt | 0x80 : bayt);
          } while (z);
        }
        px = x, py = y;
      };
      auto komut = [&](char c, std::int64_t x, std::int64_t y) { yol += c, nokta(x, y); };
      const std::int64_t w = 8 + std::int64_t(k * 7 % 23), h = 20 + std::int64_t(k * 5 % 30);
      komut(0, 4, 0), komut(1, 4 + w, 0), komut(1, 4 + w, h), komut(1, 4, h), yol += char(4);
      for (int i = 0; k == 0 && i < agir; ++i) {
        komut(0, 0, -10), komut(1, 60, -10), komut(1, 60, 60), komut(1, 0, 60);
        komut(1, 0, -10), komut(1, 0, 60), komut(1, 60, 60), komut(1, 60, -10), yol += char(4);
      }
      yol += char(5);
      u16(std::uint16_t(w + 8));
      leb(yol.size());
      b += yol;
    }
  }
  return b;
}

// Slowness is measured by the clock: the heavy family is made heavy enough
// (hundreds of milliseconds a drawing on a fast idle machine) to be slow
// whatever the machine.
TEST(WebArama, SlowFamiliesAreMeasuredOnceAndNeverScored) {
  const std::string metin = "Hamburgefonstiv";
  const BuFont::Dizin dizin = WebDizin::cozBaytlar(elYapimiKatalog(metin, 300000));
  ASSERT_TRUE(dizin);
  const std::optional<BuFont::Cizim> hafif = BuFont::atlasCiz(*dizin, 0, metin);
  ASSERT_TRUE(hafif);
  ASSERT_EQ(BuFont::atlasCiz(*dizin, 1, metin)->g, hafif->g) << "the slow family would match";

  BuFont bufont;
  EXPECT_EQ(bufont.yavasFontlar(*dizin, "gf"), std::set<std::int64_t>{1});
  const BuFont::Sorgu s{metin, hafif->g, *BuFont::kutu(hafif->g), {}};
  const double oran = double(s.k.w) / double(s.k.h);
  const BuFont::Bulunan bulunan =
      bufont.dizindeAra(*dizin, "gf", s, std::nullopt, oran, {metin}, 15, std::nullopt, true, 5);
  ASSERT_EQ(bulunan.size(), 2u);
  EXPECT_EQ(bulunan[0].first, 0);
  EXPECT_GT(bulunan[0].second, BuFont::YOK);
  EXPECT_EQ(bulunan[1], (std::pair<std::int64_t, float>{1, BuFont::YOK}));
  // Measured once for the prefix: a light copy of the catalog is not measured again.
  const BuFont::Dizin hafifKopya = WebDizin::cozBaytlar(elYapimiKatalog(metin, 0));
  EXPECT_EQ(bufont.yavasFontlar(*hafifKopya, "gf"), std::set<std::int64_t>{1});
  EXPECT_EQ(bufont.yavasFontlar(*hafifKopya, "kt"), std::set<std::int64_t>{});
}

TEST(WebArama, PreviewIsAPngOnATransparentGround) {
  Kaynaklar k;
  if (!k.katalog("katalog.bin", {DEJAVU_SERIF})) GTEST_SKIP() << "fonts missing";
  BuFont bufont;
  EXPECT_FALSE(bufont.webOnizleme(0, "Yazı", 150, 0)) << "no webdizin catalog";
  EXPECT_FALSE(bufont.webOnizleme(0, "", 150, 1));
  EXPECT_FALSE(bufont.webOnizleme(1, "Yazı", 150, 1));
  const std::optional<BuFont::Png> png = bufont.webOnizleme(0, "Yazı", 150, 1);
  ASSERT_TRUE(png);
  const fs::path yol = k.klasor() / "onizleme.png";
  yaz(yol, std::string(png->begin(), png->end()));
  const std::optional<platform::Image> resim = platform::decodeImage(yol.string(), 8000);
  ASSERT_TRUE(resim);
  EXPECT_TRUE(resim->alpha);
  const BuFont::Dizin dizin = bufont.dizin(1);
  const double genislik = dizin->yerlesim(0, "Yazı", 150).genislik;
  // The margin is 4 pixels on each side, hence the 8 here and in the height.
  EXPECT_EQ(resim->width, int(genislik + 8));
  EXPECT_EQ(resim->height, int(dizin->des(0, 150) + dizin->asc(0, 150) + 8));
  EXPECT_EQ(resim->rgba[3], 0) << "the corner is see-through";
  // Fully covered pixels carry the ink colour.
  bool murekkep = false;
  for (std::size_t i = 0; i < resim->rgba.size(); i += 4) {
    // Pixels on the edge of a letter are only partly covered and may lose colour precision, so the
    // first opaque one is compared.
    if (resim->rgba[i + 3] != 255) continue;
    murekkep = true;
    EXPECT_NEAR(resim->rgba[i], 29, 1);  // 0.114, 0.122, 0.137 of 255
    EXPECT_NEAR(resim->rgba[i + 1], 31, 1);
    EXPECT_NEAR(resim->rgba[i + 2], 35, 1);
    break;
  }
  EXPECT_TRUE(murekkep);
}

}  // namespace
}  // namespace glifora
