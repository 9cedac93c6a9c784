// Reading catalog bytes and drawing from them, on small catalogs built here
// byte by byte.
#include "webcatalog/web_dizin.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "platform/raw_deflate.hpp"
#include "webcatalog/web_dizin_baytlari.hpp"

namespace glifora {
namespace {

using namespace web_dizin_baytlari;

// A catalog file of these catalog bytes, in pieces of `parca` bytes.
std::string dosya(const std::string& ham, std::size_t parca = WebDizin::PARCA) {
  // A failed dosyaYap becomes an empty string, which loads as nothing, so a case that expects a
  // catalog then fails instead of dereferencing a null result.
  const auto b = WebDizin::dosyaYap(ham, parca);
  return b ? std::string(b->begin(), b->end()) : std::string();
}

std::string deflate(const std::string& ham) {
  const auto b = platform::rawDeflate(ham);
  return b ? std::string(b->begin(), b->end()) : std::string();
}

// The default value is a character the family lacks: the GLIFSIZ advance and no outline. katalog
// writes it as three bytes, two of advance and a zero length.
struct Glif {
  std::uint16_t ilerleme = WebDizin::GLIFSIZ;
  std::string anahat;  // outline bytes
};
struct Aile {
  std::string aile = "Aile", tur = "serif";
  // Kept unsigned so that a test can set the raw 16 bits; the reader takes asc and des as signed.
  std::uint16_t agirlik = 400, asc = 800, des = 200;
  std::vector<Glif> glifler;  // one per character
  char stil = 0;              // bit 0: italic
};

// Catalog bytes.
std::string katalog(const std::vector<std::uint32_t>& harfler, const std::vector<Aile>& aileler,
                    std::uint16_t em = 1000) {
  // Nothing is checked here, so tests can write catalogs that break the rules. The order is the
  // em, the character count and characters, the family count, then each family with its glyph
  // entries inline.
  std::string b;
  u16Yaz(b, em);
  u16Yaz(b, std::uint16_t(harfler.size()));
  for (std::uint32_t h : harfler) u32Yaz(b, h);
  u16Yaz(b, std::uint16_t(aileler.size()));
  for (const Aile& a : aileler) {
    // The length is one byte, so a name may have at most 255 bytes; with a longer one the rest of
    // the name would be read as the fields after it.
    b += char(a.aile.size());
    b += a.aile;
    b += char(a.tur.size());
    b += a.tur;
    u16Yaz(b, a.agirlik);
    b += a.stil;
    u16Yaz(b, a.asc);
    u16Yaz(b, a.des);
    // No glyph count is written. The reader expects one entry per character of the list, so
    // glifler must be as long as harfler in a catalog meant to load.
    for (const Glif& g : a.glifler) {
      u16Yaz(b, g.ilerleme);
      leb128Yaz(b, g.anahat.size());
      b += g.anahat;
    }
  }
  return b;
}

// Outline bytes: commands and their deltas.
std::string komutlar(std::initializer_list<std::pair<int, std::vector<std::int64_t>>> liste) {
  std::string b;
  // 0 moves, 1 draws a line, 2 a quadratic (control, end), 3 a cubic (two controls, end), 4
  // closes, 5 ends the glyph, and 6 gives a quadratic's control whose end is implied. The number
  // of deltas is not checked against the command, which lets a test write one cut short.
  for (const auto& [komut, sayilar] : liste) {
    b += char(komut);
    for (std::int64_t s : sayilar) zigzagYaz(b, s);
  }
  return b;
}

// The file with its first piece's catalog length set to `uzunluk`.
std::string parcaBoyu(std::string dosya, std::uint32_t uzunluk) {
  // Offset 7 follows the four magic bytes, the version byte and the two-byte piece count. The
  // pieces themselves stay as they were, so only the claimed length disagrees with them.
  std::string b;
  u32Yaz(b, uzunluk);
  return dosya.replace(7, 4, b);
}

// As points the deltas give (100,0), (600,0), (600,600) and (100,600): a box 500 wide and 600 high
// that starts 100 units right of the glyph's origin.
const std::string kKare = komutlar({{0, {100, 0}}, {1, {500, 0}}, {1, {0, 600}}, {1, {-500, 0}},
                                    {4, {}}, {5, {}}});
const std::vector<std::uint32_t> kHarfler = {U'A', U'b', U'c', U'ğ'};
// Goes with kHarfler: A and b have the box, c has only the end byte and so advances without ink,
// and ğ is missing from the family.
const Aile kAile{"Aile", "serif", 400, 800, 200,
                 {{600, kKare}, {500, kKare}, {400, std::string(1, '\x05')}, {}}};

TEST(WebDizinYukle, LoadsWholeCatalogsOrNothing) {
  const std::string iyi = katalog(kHarfler, {kAile});
  Aile uzunAd = kAile;
  uzunAd.aile = std::string(255, 'x');
  Aile bozukAd = kAile;
  // 0xC3 is followed by "(", which cannot continue it, and 0xE2 0x82 stops one byte short of a
  // character. Each broken sequence should become one U+FFFD, with the letters around it kept.
  bozukAd.aile = "a\xC3(b\xE2\x82";
  bozukAd.tur = "\xED\xA0\x80";  // a surrogate
  Aile eksi = kAile;
  // 0xFFF6 is 65526, which as a signed 16-bit number is 65526 - 65536 = -10.
  eksi.asc = 0xFFF6;
  eksi.des = 0xFFF6;
  Aile sinir = kAile;
  // One below GLIFSIZ (0xFFFF), the largest value that still counts as an advance.
  sinir.glifler[0].ilerleme = 0xFFFE;
  Aile italik = kAile;
  italik.stil = 1;
  Aile bilinmeyenStil = kAile;
  bilinmeyenStil.stil = 2;

  using Dizin = std::shared_ptr<const WebDizin>;
  struct Durum {
    const char* ad;
    // All the bytes handed to yukleBaytlar, header included, not just a compressed stream.
    std::string deflate;
    std::function<void(const Dizin&)> bak;  // null: loads as nothing
  };
  // Damage done before dosya() leaves the pieces sound, so only the catalog reader can refuse it;
  // damage done after it tests the file header and the pieces. The last byte of iyi is the zero
  // outline length of ğ, so replacing it with FF FF FF FF 0F claims an outline of 4294967295
  // bytes.
  const std::vector<Durum> durumlar = {
      {"empty", "", nullptr},
      {"shorter than a header", std::string("GLWD\x02\x01", 6), nullptr},
      {"other magic", "GLWX" + dosya(iyi).substr(4), nullptr},
      // An older program's catalog (one raw DEFLATE stream of its version 1
      // bytes), and a newer one's.
      {"version 1", deflate("GLWD\x01" + iyi), nullptr},
      {"version 3", dosya(iyi).substr(0, 4) + "\x03" + dosya(iyi).substr(5), nullptr},
      {"no pieces", std::string("GLWD\x02\x00\x00", 7), nullptr},
      {"a piece longer than it inflates to", parcaBoyu(dosya(iyi), std::uint32_t(iyi.size() + 1)), nullptr},
      {"a piece shorter than it inflates to", parcaBoyu(dosya(iyi), std::uint32_t(iyi.size() - 1)), nullptr},
      {"a piece that claims more than DEFLATE makes", parcaBoyu(dosya(iyi), 0xFFFFFFF0u), nullptr},
      {"pieces cut off", dosya(iyi, 16).substr(0, dosya(iyi, 16).size() - 2), nullptr},
      {"a piece that does not inflate", dosya(iyi).substr(0, 15) + std::string(dosya(iyi).size() - 15, '\xFF'),
       nullptr},
      {"a style bit of no meaning", dosya(katalog(kHarfler, {bilinmeyenStil})), nullptr},
      {"cut in the header", dosya(iyi.substr(0, 3)), nullptr},
      {"cut in the character list", dosya(iyi.substr(0, 4 + 4 * 3)), nullptr},
      {"cut in the last glyph entries", dosya(iyi.substr(0, iyi.size() - 3)), nullptr},
      {"outline length beyond the bytes",
       dosya(iyi.substr(0, iyi.size() - 1) + "\xFF\xFF\xFF\xFF\x0F"), nullptr},
      {"in pieces of 16 bytes", dosya(iyi, 16),
       [&](const Dizin& d) { EXPECT_EQ(d->ham(), iyi); }},
      {"N = 0 and F = 0", dosya(katalog({}, {})),
       [](const Dizin& d) {
         // Two bytes each for the em, the character count and the family count.
         EXPECT_EQ(d->ham().size(), 6u);
         EXPECT_EQ(d->em(), 1000);
         EXPECT_TRUE(d->harfler().empty() && d->fontlar().empty() && d->harfNo().empty());
       }},
      {"a whole catalog", dosya(iyi) + "trailing bytes",
       [&](const Dizin& d) {
         ASSERT_EQ(d->fontlar().size(), 1u);
         const WebDizin::Font& f = d->fontlar()[0];
         EXPECT_EQ(d->harfler(), kHarfler);
         EXPECT_EQ(f.aile, "Aile");
         EXPECT_EQ(f.tur, "serif");
         EXPECT_EQ(f.agirlik, 400);
         EXPECT_EQ(f.asc, 800);
         EXPECT_EQ(f.des, 200);
         EXPECT_FALSE(f.italik);
         EXPECT_EQ(f.ilerleme, (std::vector<std::uint16_t>{600, 500, 400, 0xFFFF}));
         // Each offset right after its length byte.
         const std::size_t ilk = 4 + 4 * 4 + 2 + 1 + 4 + 1 + 5 + 7 + 2;
         // ilk is 42: 4 for em and count, 16 for four characters, 2 for the family count, 5 and 6
         // for the two names, 7 for weight, style and metrics, 2 for the first advance. The 3
         // added between outlines is the next entry's advance and its one-byte length, which holds
         // only while an outline is shorter than 128 bytes.
         EXPECT_EQ(f.ofs, (std::vector<std::int32_t>{
                              std::int32_t(ilk + 1), std::int32_t(ilk + 1 + kKare.size() + 3),
                              std::int32_t(ilk + 1 + 2 * (kKare.size() + 3)),
                              std::int32_t(ilk + 1 + 2 * (kKare.size() + 3) + 4)}));
         EXPECT_EQ(f.ofs.back(), std::int32_t(d->ham().size()));  // at the end: allowed
         // The bytes after the last piece are ignored and do not end up in the catalog.
         EXPECT_EQ(d->ham(), iyi);
       }},
      {"an italic face beside the upright one", dosya(katalog(kHarfler, {kAile, italik})),
       [](const Dizin& d) {
         // Faces that share a name stay separate entries in file order; only the style tells them
         // apart.
         ASSERT_EQ(d->fontlar().size(), 2u);
         EXPECT_FALSE(d->fontlar()[0].italik);
         EXPECT_TRUE(d->fontlar()[1].italik);
         EXPECT_EQ(d->fontlar()[1].aile, "Aile");
       }},
      {"a name of 255 bytes", dosya(katalog(kHarfler, {uzunAd})),
       [](const Dizin& d) { EXPECT_EQ(d->fontlar()[0].aile, std::string(255, 'x')); }},
      {"names that are not UTF-8", dosya(katalog(kHarfler, {bozukAd})),
       [](const Dizin& d) {
         EXPECT_EQ(d->fontlar()[0].aile, "a\xEF\xBF\xBD(b\xEF\xBF\xBD");
         // Three replacements, not one: 0xA0 may not follow 0xED in UTF-8, so each of the three
         // bytes is invalid by itself.
         EXPECT_EQ(d->fontlar()[0].tur, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
       }},
      {"signed metrics", dosya(katalog(kHarfler, {eksi})),
       [](const Dizin& d) {
         EXPECT_EQ(d->fontlar()[0].asc, -10);
         EXPECT_EQ(d->fontlar()[0].des, -10);
         EXPECT_EQ(d->asc(0, 1000), -10);
       }},
      {"a character twice", dosya(katalog({U'A', U'b', U'A', U'ğ'}, {kAile})),
       [](const Dizin& d) {
         // The later index wins, 2 over 0, and four listed characters leave three keys.
         EXPECT_EQ(d->harfNo().at(U'A'), 2);
         EXPECT_EQ(d->harfNo().size(), 3u);
       }},
      {"advance 0xFFFE is an advance", dosya(katalog(kHarfler, {sinir})),
       [](const Dizin& d) {
         // A size equal to the em makes one unit one pixel, so the width is the raw advance.
         const WebDizin::Yerlesim y = d->yerlesim(0, "A", 1000);
         EXPECT_EQ(y.eksik, 0);
         EXPECT_EQ(y.genislik, 0xFFFE);
       }},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const Dizin dizin = WebDizin::yukleBaytlar(d.deflate);
    if (!d.bak) {
      EXPECT_FALSE(dizin);
    } else if (dizin) {
      d.bak(dizin);
    } else {
      // Without this branch a catalog that should load but does not would pass unnoticed, since
      // its checks never run.
      ADD_FAILURE() << "did not load";
    }
  }
}

using Nokta = std::tuple<double, double, platform::Path::Kind>;
// Tuples compare and print as a whole vector. Subpath ends are not among them, so tests compare
// those separately.
std::vector<Nokta> noktalar(const platform::Path& yol) {
  std::vector<Nokta> out;
  for (const auto& p : yol.points()) out.emplace_back(p.x, p.y, p.kind);
  return out;
}
constexpr auto ON = platform::Path::Kind::on;
constexpr auto IKI = platform::Path::Kind::quadratic;
constexpr auto UC = platform::Path::Kind::cubic;

std::shared_ptr<const WebDizin> yukle(const std::vector<std::uint32_t>& harfler,
                                      const std::vector<Aile>& aileler) {
  auto d = WebDizin::yukleBaytlar(dosya(katalog(harfler, aileler)));
  // This does not stop the test, and a null pointer is still returned, so callers assert on the
  // result before using it.
  EXPECT_TRUE(d);
  return d;
}

TEST(WebDizinCizim, SetsTextByAdvances) {
  Aile bosluklu = kAile;
  // The fifth glyph pairs with the space added at the end of the character list, index 4.
  bosluklu.glifler.push_back({250, std::string(1, '\x05')});
  const auto d = yukle(kHarfler, {kAile});
  const auto b = yukle({U'A', U'b', U'c', U'ğ', U' '}, {bosluklu});
  ASSERT_TRUE(d && b);
  using K = std::vector<std::pair<std::optional<std::int64_t>, double>>;
  struct Durum {
    const WebDizin* dizin;
    std::string metin;
    K konum;
    double genislik;
    std::int64_t eksik;
  };
  // At size 100 an advance of 600 is 60 pixels. "Ab c" is 60 + 50 + 30 + 40 = 180 with the default
  // space, and 60 + 50 + 25 + 40 = 175 with the glyph of 250. Literals are split after an escape
  // because a following A or b would be read as another hex digit.
  const std::vector<Durum> durumlar = {
      {d.get(), "", {}, 0, 0},
      // Without a space glyph a space is 0.3 × size wide and has no entry.
      {d.get(), "Ab c", {{0, 0}, {1, 60}, {2, 140}}, 180, 0},
      {b.get(), "Ab c", {{0, 0}, {1, 60}, {4, 110}, {2, 135}}, 175, 0},
      // A character the catalog lacks, or the family lacks: an entry without a
      // glyph where the next one goes.
      {d.get(), "A\xC3\x9F" "b", {{0, 0}, {std::nullopt, 60}, {1, 60}}, 110, 1},
      {d.get(), "\xC4\x9F" "A", {{std::nullopt, 0}, {0, 0}}, 60, 1},
      {d.get(), "A\xFF", {{0, 0}, {std::nullopt, 60}}, 60, 1},  // not UTF-8: U+FFFD
  };
  for (const Durum& t : durumlar) {
    SCOPED_TRACE(t.metin);
    const WebDizin::Yerlesim y = t.dizin->yerlesim(0, t.metin, 100);
    K konum;
    for (const auto& k : y.konum) konum.emplace_back(k.harf, k.x);
    EXPECT_EQ(konum, t.konum);
    EXPECT_DOUBLE_EQ(y.genislik, t.genislik);
    EXPECT_EQ(y.eksik, t.eksik);
  }
  EXPECT_EQ(d->asc(0, 1000), 800);
  EXPECT_EQ(d->des(0, 1000), 200);
  EXPECT_EQ(d->des(0, 50), 10);

  // The text's outline: each glyph at its entry's x from the given origin; a
  // glyph that is just the end byte draws nothing and still advances.
  const WebDizin::MetinYolu yol = d->metinYolu(0, "cA\xC3\x9F", 100, 5, 7);
  EXPECT_EQ(yol.genislik, 100);
  EXPECT_EQ(yol.eksik, 1);
  // c moves the pen 40 from the origin 5, so A starts at 45; its box runs from 45 + 10 = 55 to 45
  // + 60 = 105, and from 7 up to 7 + 60 = 67.
  EXPECT_EQ(noktalar(yol.yol), (std::vector<Nokta>{{55, 7, ON}, {105, 7, ON}, {105, 67, ON},
                                                  {55, 67, ON}}));
  // Ends are indices of the last point, inclusive. Neither c nor the missing ß leaves an empty
  // subpath.
  EXPECT_EQ(yol.yol.subpathEnds(), std::vector<std::size_t>{3});
}

TEST(WebDizinCizim, DecodesOutlinesUpToDamage) {
  struct Durum {
    const char* ad;
    std::string anahat;
    std::vector<Nokta> noktalar;
    std::vector<std::size_t> sonlar;
  };
  // In the implied-ends case the controls (10,10) and (20,10) give the end (15,10), yet the next
  // delta starts from (20,10): adding (10,-10) gives the control (30,0), not (25,0). Cases without
  // a close still expect their last subpath to be ended.
  const std::vector<Durum> tablo = {
      {"curves: each point a delta from the point before",
       komutlar({{0, {10, 0}}, {2, {10, 10, 10, -10}}, {3, {0, 10, 10, 0, 0, -10}}, {4, {}}, {5, {}}}),
       {{10, 0, ON}, {20, 10, IKI}, {30, 0, ON}, {30, 10, UC}, {40, 10, UC}, {40, 0, ON}},
       {5}},
      {"implied ends: the midpoints of two control points, which the deltas go between",
       komutlar({{0, {0, 0}}, {6, {10, 10}}, {6, {10, 0}}, {2, {10, -10, 10, 0}}, {4, {}}, {5, {}}}),
       {{0, 0, ON}, {10, 10, IKI}, {15, 10, ON}, {20, 10, IKI}, {25, 5, ON}, {30, 0, IKI}, {40, 0, ON}},
       {6}},
      {"an implied end with no quadratic after it is dropped",
       komutlar({{0, {0, 0}}, {6, {10, 10}}, {1, {10, 0}}, {5, {}}}), {{0, 0, ON}}, {0}},
      {"after a close the next move is from the last point written",
       komutlar({{0, {100, 0}}, {1, {100, 100}}, {4, {}}, {0, {10, 0}}, {1, {0, 10}}, {5, {}}}),
       {{100, 0, ON}, {200, 100, ON}, {210, 100, ON}, {210, 110, ON}},
       {1, 3}},
      {"a command cut short is dropped, what came before stays",
       komutlar({{0, {1, 2}}, {1, {3, 4}}}) + komutlar({{3, {1, 1, 1}}}),
       {{1, 2, ON}, {4, 6, ON}}, {1}},
      {"a number cut inside its bytes", komutlar({{0, {1, 2}}}) + "\x01\x80", {{1, 2, ON}}, {0}},
      {"decoding stops at a byte that is no command",
       komutlar({{0, {1, 2}}, {9, {}}, {1, {3, 4}}}), {{1, 2, ON}}, {0}},
      {"large deltas", komutlar({{0, {-1000000, 70000}}, {1, {2000000, 0}}}),
       {{-1000000, 70000, ON}, {1000000, 70000, ON}}, {1}},
      {"just the end byte", std::string(1, '\x05'), {}, {}},
  };
  for (const Durum& t : tablo) {
    SCOPED_TRACE(t.ad);
    // The glyph is the catalog's last bytes, so a cut command runs past the end.
    Aile a = kAile;
    // One glyph for the one character in the list below; kAile's four would not match it.
    a.glifler = {{100, t.anahat}};
    const auto d = yukle({U'A'}, {a});
    ASSERT_TRUE(d);
    platform::Path yol;
    // Size 1000 with an em of 1000 and the origin at zero gives points in catalog units, as the
    // table has them.
    d->harfYolu(0, 0, yol, 0, 0, 1000);
    EXPECT_EQ(noktalar(yol), t.noktalar);
    EXPECT_EQ(yol.subpathEnds(), t.sonlar);
    // Scaled about the origin given.
    platform::Path olcekli;
    d->harfYolu(0, 0, olcekli, 5, -5, 500);
    // Stops here on a count mismatch, since the loop indexes both vectors.
    ASSERT_EQ(olcekli.points().size(), t.noktalar.size());
    for (std::size_t i = 0; i < t.noktalar.size(); ++i) {
      EXPECT_DOUBLE_EQ(olcekli.points()[i].x, 5 + std::get<0>(t.noktalar[i]) / 2);
      EXPECT_DOUBLE_EQ(olcekli.points()[i].y, -5 + std::get<1>(t.noktalar[i]) / 2);
    }
  }
  // An offset at the end of the bytes (an empty entry) adds nothing.
  const auto d = yukle(kHarfler, {kAile});
  platform::Path yol;
  // Index 3 is ğ, whose offset equals the size of the bytes, so there is not even an end byte to
  // read.
  d->harfYolu(0, 3, yol, 0, 0, 1000);
  EXPECT_TRUE(yol.empty());
}

}  // namespace
}  // namespace glifora
