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

std::string psdAdi(const std::string& ad) {
  std::string s = "/Name (\xFE\xFF";
  for (char c : ad) s += "\0"s + c;
  return s + ")";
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
        Durum{"PsdAdi", "x" + psdAdi("Arial-BoldMT") + " /Name (\xFE\xFF" + "\0A"s + ")", {"Arial-BoldMT", "A"}},
        Durum{"AdobeInvisAtilir", psdAdi("AdobeInvisFont") + psdAdi("PhotoshopKinsokuHard"), {}},
        Durum{"ArtiAtilir", "/BaseFont /+Helvetica", {"Helvetica"}},
        Durum{"YalnizIsarettenOkunur", "x/BaseFont\n/Foo /XBaseFont/Bar BaseFont/Baz", {"Foo"}},
        Durum{"Bos", "", {}}),
    [](const auto& bilgi) { return std::string(bilgi.param.ad); });

TEST(DosyaTarayici, SikistirilmisAkislarAcilirResimlerAcilmaz) {
  const std::string fontlar = zlibli("<< /Type /Font /BaseFont /ABCDEF+Gizli-Bold >>");
  const std::string resim = zlibli("/BaseFont /ResimdekiAd");
  std::string belge = "%PDF-1.5\n";
  belge += akis("<< /Length 9 /Filter /FlateDecode >>", fontlar);
  belge += akis("<< /Subtype /Image /Filter /FlateDecode >>", resim);
  belge += akis("<< /Filter /FlateDecode >>", "q" + fontlar);  // does not start with 0x78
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
  const std::string bomba = zlibli(std::string(20'000'000, 'a'), 9);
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
