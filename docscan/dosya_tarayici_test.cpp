#include "docscan/dosya_tarayici.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace glifora {
namespace {

using Adlar = std::set<std::string>;
using namespace std::string_literals;

std::string zlibli(const std::string& veri, int duzey = 6) {
  uLongf uzunluk = compressBound(veri.size());
  std::string sonuc(uzunluk, '\0');
  compress2(reinterpret_cast<Bytef*>(sonuc.data()), &uzunluk,
            reinterpret_cast<const Bytef*>(veri.data()), veri.size(), duzey);
  sonuc.resize(uzunluk);
  return sonuc;
}

std::string akis(const std::string& sozluk, const std::string& govde) {
  return "1 0 obj\n" + sozluk + "\nstream\n" + govde + "\nendstream\nendobj\n";
}

// A string of Photoshop's text engine: UTF-16BE after FE FF, "(", ")" and
// "\\" escaped.
std::string psdMetni(const std::string& ad) {
  std::string s = "(\xFE\xFF";
  for (char c : ad) s += (c == '(' || c == ')' || c == '\\') ? "\0\\"s + c : "\0"s + c;
  return s + ")";
}

// The font set of a text layer's resource dictionary, laid out as Photoshop
// writes it.
std::string fontSet(const std::vector<std::string>& adlar) {
  std::string s = "\t\t/FontSet [";
  for (const std::string& ad : adlar) {
    s += "\n\t\t<<\n\t\t\t/Name " + psdMetni(ad) + "\n\t\t\t/Script 0\n\t\t\t/FontType 1\n\t\t\t/Synthetic 0\n\t\t>>";
  }
  return s + "\n\t\t]\n";
}

struct Durum {
  const char* ad;
  std::string bytes;
  Adlar beklenen;
};

class Adlari : public testing::TestWithParam<Durum> {};

TEST_P(Adlari, BelgedekiAdlar) { EXPECT_EQ(DosyaTarayici::adlar(GetParam().bytes), GetParam().beklenen); }

INSTANTIATE_TEST_SUITE_P(
    Isaretler, Adlari,
    testing::Values(
        Durum{"AltkumeOnEkiAtilir", "<< /BaseFont /ABCDEF+MyriadPro-Regular >>", {"MyriadPro-Regular"}},
        Durum{"BosluksuzBaseFont", "<</Type/Font/BaseFont/Helvetica/Encoding 5 0 R>>", {"Helvetica"}},
        Durum{"FontName", "<</FontName /XYZABC+Minion-It /Flags 4>>", {"Minion-It"}},
        Durum{"KucukHarfliOnEkAdinParcasi", "/BaseFont /abcdef+Foo", {"abcdef+Foo"}},
        Durum{"EpsYorumlari",
              "%!PS-Adobe-3.0 EPSF-3.0\n%%DocumentFonts: Times-Roman Helvetica-Bold\n%%+ font Courier\n",
              {"Times-Roman", "Helvetica-Bold", "Courier"}},
        Durum{"Atend", "%%DocumentFonts: (atend)\n", {}},
        Durum{"KaynakYorumu", "%%DocumentNeededResources: font Arial-BoldMT\r\n", {"Arial-BoldMT"}},
        Durum{"IncludeResource", "%%IncludeResource: font Palatino-Roman\n", {"Palatino-Roman"}},
        Durum{"XmpOge", "<stFnt:fontName>MinionPro-Regular</stFnt:fontName>", {"MinionPro-Regular"}},
        Durum{"XmpBosluklu", "<stFnt:fontName>Minion Pro</stFnt:fontName>", {"Minion", "Pro"}},
        Durum{"XmpNitelik", "<rdf:li stFnt:fontName=\"Garamond-Bold\" stFnt:fontFamily=\"G\"/>",
              {"Garamond-Bold"}},
        Durum{"XmpLatin1", "<stFnt:fontName>Caf\xE9</stFnt:fontName>", {"Caf\xC3\xA9"}},
        Durum{"VirgulluPdfAdiButun", "/BaseFont /Arial,Bold /FontName /ABCDEF+Arial,BoldItalic",
              {"Arial,Bold", "Arial,BoldItalic"}},
        Durum{"YorumdaVirgulAyirir", "%%DocumentFonts: Times-Roman,Helvetica\n%%+ font Courier,Symbol\n",
              {"Times-Roman", "Helvetica", "Courier", "Symbol"}},
        Durum{"PsdFontSet", "x" + fontSet({"Arial-BoldMT", "A", "AdobeInvisFont"}), {"Arial-BoldMT", "A"}},
        // Other sets of the resource dictionary name rules and styles, not fonts.
        Durum{"PsdFontSetDisindakiAdlar",
              "/KinsokuSet [ << /Name " + psdMetni("Hard") + " /NoStart " + psdMetni(")]}>>") + " >> ]" +
                  " /MojiKumiTableSet [ << /Name " + psdMetni("YakumonoHankaku") + " >> ]" +
                  fontSet({"MinionPro-Regular"}) +
                  "/ListStyleSet [ << /Name " + psdMetni("kPredefinedNumericListStyleTag") + " >> ]",
              {"MinionPro-Regular"}},
        // Nested values and escaped strings are stepped over, not read as names.
        Durum{"PsdFontSetIcYapilar",
              "/FontSet [ << /Ek << /Name " + psdMetni("Ic") + " >> /Dizi [ " + psdMetni("x]") +
                  " ] /Name " + psdMetni("Dis") + " >> ] /Name " + psdMetni("Sonra"),
              {"Dis"}},
        Durum{"PsdFontSetBitmeyen", "/FontSet [ << /Name " + psdMetni("Yarim") + " /Script 0", {"Yarim"}},
        Durum{"PsdAsciiOlmayan", "/FontSet [ << /Name (\xFE\xFF\x01\x30\0A) >> << /Name (Tek) >> ]", {}},
        Durum{"ArtiAtilir", "/BaseFont /+Helvetica", {"Helvetica"}},
        Durum{"YalnizIsarettenOkunur", "x/BaseFont\n/Foo /XBaseFont/Bar BaseFont/Baz", {"Foo"}},
        Durum{"Bos", "", {}}),
    [](const auto& bilgi) { return std::string(bilgi.param.ad); });

// PDF names as producers write them: any byte may be escaped as "#" and two
// hex digits, and readers use the decoded name.
INSTANTIATE_TEST_SUITE_P(
    KacisliPdfAdlari, Adlari,
    testing::Values(
        Durum{"Bosluk", "/BaseFont /Aptos#20Display", {"Aptos Display"}},  // Word 365
        Durum{"KacisliArti", "/BaseFont /ABCDEF#2BLinLibertineB", {"LinLibertineB"}},  // Typst, pdfTeX
        Durum{"HerBaytKacisli", "/FontName /#41#41#41#41#41#41#2B#41#72#69#61#6c", {"Arial"}},
        Durum{"KacisliVirgul", "/BaseFont /RTTXDA+CGTimes#2CBold", {"CGTimes,Bold"}},  // Corel
        Durum{"Utf8", "/BaseFont /#E9#BB#91#E4#BD#93", {"\u9ED1\u4F53"}},               // 黑体
        Durum{"EskiKodlama", "/BaseFont /#BA#DA#CC#E5", {"\u00BA\u00DA\u00CC\u00E5"}},  // 黑体 in GBK
        Durum{"KacisiOlmayanDiyez", "/BaseFont /C#23 /BaseFont /Foo#4 /BaseFont /Bar#G1", {"C#", "Foo#4", "Bar#G1"}},
        Durum{"KucukHarfliOnEk", "/BaseFont /abcdef#2BFoo", {"abcdef+Foo"}},
        Durum{"KontrolKarakteri", "/BaseFont /Foo#00Bar /BaseFont /Foo#0ABar", {}},
        Durum{"BasindaArti", "/BaseFont /#2B#48elvetica", {"Helvetica"}}),
    [](const auto& bilgi) { return std::string(bilgi.param.ad); });

// XMP font lists of Illustrator and InDesign files.
INSTANTIATE_TEST_SUITE_P(
    XmpAdlari, Adlari,
    testing::Values(
        Durum{"AltkumeOnEki", "<stFnt:fontName>GAAAAA+LiberationSans</stFnt:fontName>", {"LiberationSans"}},
        Durum{"NitelikteAltkumeOnEki", "<rdf:li stFnt:fontName=\"ABCDEF+Foo-Bold\"/>", {"Foo-Bold"}},
        // A packet cut by the file's page boundaries.
        Durum{"Kesik", "<stFnt:fontName>Liberation\0\0\0\0Sans</stFnt:fontName>"s, {}},
        // InDesign: the name, NULs, the next page's header, a tab and the name's tail.
        Durum{"SayfaBasligiVeSekme",
              "<stFnt:fontName>Univers\0\0\0\0\x01\x10\xE0\x8A\x07\x00\x00\x00\t-ExtraBlackExtObl</stFnt:fontName>"s,
              {}},
        Durum{"SekmeliListe", "%%DocumentFonts: Times-Roman\tHelvetica\n", {"Helvetica", "Times-Roman"}}),
    [](const auto& bilgi) { return std::string(bilgi.param.ad); });

// zlib data under another window size than zlib's default, as Acrobat writes
// it (0x68 0xDE: 16 KiB window, highest level).
std::string zlibliPencere(const std::string& veri, int pencereBiti) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, pencereBiti, 8, Z_DEFAULT_STRATEGY);
  std::string sonuc(deflateBound(&z, veri.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(veri.data()));
  z.avail_in = static_cast<uInt>(veri.size());
  z.next_out = reinterpret_cast<Bytef*>(sonuc.data());
  z.avail_out = static_cast<uInt>(sonuc.size());
  deflate(&z, Z_FINISH);
  sonuc.resize(z.total_out);
  deflateEnd(&z);
  return sonuc;
}

// Every valid zlib header opens a stream: deflate (CM 8), a window of at most
// 32 KiB (CINFO 7), no preset dictionary, a check that makes the pair a
// multiple of 31.
TEST(DosyaTarayici, GecerliHerZlibBasligi) {
  const std::string veri = "<< /Type /Font /BaseFont /Gizli-Bold >>";
  for (int pencereBiti : {9, 12, 14, 15}) {
    const std::string govde = zlibliPencere(veri, pencereBiti);
    EXPECT_EQ(DosyaTarayici::adlar(akis("<< /Filter /FlateDecode >>", govde)), (Adlar{"Gizli-Bold"}))
        << pencereBiti << ": " << std::hex << (int)(unsigned char)govde[0] << (int)(unsigned char)govde[1];
  }
  EXPECT_EQ(zlibliPencere(veri, 14).substr(0, 2), "\x68\xDE");

  // The DEFLATE data after each header is sound; only the header is wrong.
  const std::string deflate = zlibliPencere(veri, 15).substr(2);
  for (const char* baslik : {"\x88\x1C",    // CINFO 8: a 64 KiB window does not exist
                             "\x78\x9D",    // check value off by one
                             "\x78\xBB",    // preset dictionary (FDICT)
                             "\x79\x18"}) {  // CM 9 is not deflate
    EXPECT_EQ(DosyaTarayici::adlar(akis("<< >>", baslik + deflate)), Adlar{}) << baslik;
  }
}

TEST(DosyaTarayici, SikistirilmisAkislarAcilirResimlerAcilmaz) {
  const std::string fontlar = zlibli("<< /Type /Font /BaseFont /ABCDEF+Gizli-Bold >>");
  const std::string resim = zlibli("/BaseFont /ResimdekiAd");
  std::string belge = "%PDF-1.5\n";
  belge += akis("<< /Length 9 /Filter /FlateDecode >>", fontlar);
  belge += akis("<< /Subtype /Image /Filter /FlateDecode >>", resim);
  belge += akis("<< /Filter /FlateDecode >>", "q" + fontlar);  // no zlib header
  EXPECT_EQ(DosyaTarayici::adlar(belge), (Adlar{"Gizli-Bold"}));

  // CR LF after the keyword is allowed too.
  const std::string crlf = "1 0 obj\n<< >>\nstream\r\n" + fontlar + "endstream";
  EXPECT_EQ(DosyaTarayici::adlar(crlf), (Adlar{"Gizli-Bold"}));
}

TEST(DosyaTarayici, AkisSinirlari) {
  std::vector<std::string> acilanlar;
  const auto topla = [&](std::string_view akis) { acilanlar.emplace_back(akis); };

  // "endstream" is not the start of a stream, and a 2-byte body is too short.
  DosyaTarayici::akislar("endstream\nx\x9c" "endstream", topla);
  DosyaTarayici::akislar("stream\nx\x01" "endstream", topla);
  EXPECT_TRUE(acilanlar.empty());

  // A body of 50,000,000 bytes is passed over; the same stream cut to fit is read.
  std::string veri = zlibli("/BaseFont /Uzun");
  std::string buyuk = "stream\n" + veri;
  buyuk.resize(7 + 50'000'000, ' ');
  buyuk += "endstream";
  DosyaTarayici::akislar(buyuk, topla);
  EXPECT_TRUE(acilanlar.empty());
  buyuk.replace(buyuk.size() - 9 - 1, 1, "");
  DosyaTarayici::akislar(buyuk, topla);
  ASSERT_EQ(acilanlar.size(), 1u);
  EXPECT_EQ(acilanlar[0], "/BaseFont /Uzun");
}

TEST(DosyaTarayici, AcmaSiniriVeHasarliVeri) {
  // A small stream that inflates far: cut at the limit plus at most one chunk.
  const std::string bomba = zlibli(std::string(20'000'000, 'a'), 1);
  auto acilan = DosyaTarayici::ac(std::string_view(bomba).substr(2), 1'000'000);
  ASSERT_TRUE(acilan);
  EXPECT_GT(acilan->size(), 1'000'000u);
  EXPECT_LE(acilan->size(), 1'000'000u + DosyaTarayici::ACILIM_PARCASI);

  // A cut stream gives what came before the cut; garbage gives nothing.
  const std::string metin(300'000, 'b');
  const std::string tam = zlibli(metin);
  acilan = DosyaTarayici::ac(std::string_view(tam).substr(2, tam.size() / 2));
  ASSERT_TRUE(acilan);
  EXPECT_FALSE(acilan->empty());
  EXPECT_EQ(*acilan, metin.substr(0, acilan->size()));
  EXPECT_FALSE(DosyaTarayici::ac("\xff\xff\xff\xff\xff"));
}

TEST(DosyaTarayici, RastgeleBaytlar) {
  std::mt19937 rng(7);
  std::string bytes(4'000'000, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  EXPECT_TRUE(DosyaTarayici::adlar(bytes).empty());
}

TEST(DosyaTarayici, KonumlarVePencere) {
  EXPECT_EQ(DosyaTarayici::konumlar("aaaa", "aa"), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(DosyaTarayici::konumlar("xstreamstream", "stream"), (std::vector<std::size_t>{1, 7}));
  EXPECT_EQ(DosyaTarayici::pencere("abcdef", 2, 3), "cde");
  EXPECT_EQ(DosyaTarayici::pencere("abcdef", 4), "ef");
  EXPECT_EQ(DosyaTarayici::pencere("abcdef", 9), "");
}

}  // namespace
}  // namespace glifora

namespace glifora {
namespace {

// zlib data of `boyut` zero bytes, made without holding them all.
std::string sifirlar(std::size_t boyut) {
  z_stream z{};
  deflateInit(&z, 1);
  const std::string parca(1 << 20, '\0');
  std::string sonuc;
  char cikti[1 << 16];
  for (std::size_t kalan = boyut; kalan > 0 || z.avail_in > 0;) {
    const std::size_t n = std::min(kalan, parca.size());
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(parca.data()));
    z.avail_in = static_cast<uInt>(n);
    kalan -= n;
    do {
      z.next_out = reinterpret_cast<Bytef*>(cikti);
      z.avail_out = sizeof cikti;
      deflate(&z, kalan == 0 ? Z_FINISH : Z_NO_FLUSH);
      sonuc.append(cikti, sizeof cikti - z.avail_out);
    } while (z.avail_out == 0);
    if (kalan == 0) break;
  }
  deflateEnd(&z);
  return sonuc;
}

// Streams that inflate to gigabytes: each stops at its limit, and once the
// budget is spent only short streams are still inflated.
TEST(DosyaTarayici, SikistirmaBombalari) {
  const std::string bomba = akis("<< /Filter /FlateDecode >>", sifirlar(100'000'000) + "\n");
  std::string belge;
  for (int i = 0; i < 9; ++i) belge += bomba;

  // An incompressible stream of over 1,000,000 bytes after the budget is spent.
  std::mt19937 rng(3);
  std::string gurultu(1'100'000, '\0');
  for (char& c : gurultu) c = static_cast<char>(rng());
  belge += akis("<< >>", zlibli("/BaseFont /Buyuk " + gurultu, 0));
  belge += akis("<< >>", zlibli("/BaseFont /Kucuk"));

  std::size_t en = 0, toplam = 0;
  std::vector<std::string> adlar;
  DosyaTarayici::akislar(belge, [&](std::string_view akis) {
    en = std::max(en, akis.size());
    toplam += akis.size();
    if (akis.substr(0, 9) == "/BaseFont") adlar.emplace_back(akis.substr(0, 16));
  });
  EXPECT_LE(en, DosyaTarayici::ACILIM_SINIRI + DosyaTarayici::ACILIM_PARCASI);
  EXPECT_GT(toplam, DosyaTarayici::TOPLAM_BUTCE);
  EXPECT_EQ(adlar, std::vector<std::string>{"/BaseFont /Kucuk"});
}

}  // namespace
}  // namespace glifora

namespace glifora {
namespace {

// The data of an image whose dictionary gives its length is jumped over, so
// neither its bytes are searched nor a large photograph paged in; without a
// usable length the data is searched like any other bytes.
TEST(DosyaTarayici, ResimVerisiAtlanir) {
  const std::string veri = "\xff\xd8 /BaseFont /ResimIcinde \xff\xd9";
  const std::string sonra = akis("<< >>", zlibli("/BaseFont /Sonra"));
  const auto resim = [&](const std::string& uzunluk) {
    return "5 0 obj\n<< /Subtype /Image /Filter /DCTDecode /Length " + uzunluk + " >>\nstream\n" + veri +
           "\nendstream\nendobj\n";
  };
  const std::string dogru = std::to_string(veri.size());
  EXPECT_EQ(DosyaTarayici::adlar(resim(dogru) + sonra), (Adlar{"Sonra"}));
  EXPECT_EQ(DosyaTarayici::adlar(resim("7 0 R") + sonra), (Adlar{"ResimIcinde", "Sonra"}));
  EXPECT_EQ(DosyaTarayici::adlar(resim(std::to_string(veri.size() - 3)) + sonra), (Adlar{"ResimIcinde", "Sonra"}));
  EXPECT_EQ(DosyaTarayici::adlar(resim("99999999") + sonra), (Adlar{"ResimIcinde", "Sonra"}));
}

}  // namespace
}  // namespace glifora
