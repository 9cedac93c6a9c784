// Encrypted PDFs: which documents open without a password, hostile
// encryption dictionaries, and streams in clear or damaged inside documents
// that decrypt (made by qpdf, see tools/fixture_documents).
#include "docscan/pdf_sifre.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "docscan/dosya_tarayici.hpp"

namespace glifora {
namespace {

using DosyaTarayici::PdfSifre;
using Yontem = PdfSifre::Yontem;
using namespace std::string_literals;

std::string belge(const std::string& ad) {
  std::ifstream dosya(std::filesystem::path(GLIFORA_TESTDATA) / "docscan" / ad, std::ios::binary);
  std::ostringstream s;
  s << dosya.rdbuf();
  return s.str();
}

std::string zlibli(const std::string& veri) {
  uLongf uzunluk = compressBound(veri.size());
  std::string sonuc(uzunluk, '\0');
  compress(reinterpret_cast<Bytef*>(sonuc.data()), &uzunluk,
           reinterpret_cast<const Bytef*>(veri.data()), veri.size());
  sonuc.resize(uzunluk);
  return sonuc;
}

std::string nesne(int no, const std::string& sozluk, const std::string& govde, bool bitir = true) {
  return std::to_string(no) + " 0 obj\n" + sozluk + "\nstream\n" + govde +
         (bitir ? "\nendstream\nendobj\n" : "");
}

TEST(PdfSifre, BosParolaylaAcilanlar) {
  const std::pair<const char*, std::optional<Yontem>> durumlar[] = {
      {"ghostscript-rc4-40.pdf", Yontem::rc4},
      {"ghostscript-objstm-rc4-128.pdf", Yontem::rc4},
      {"libreoffice-objstm-aes-128.pdf", Yontem::aes128},
      {"illustrator-objstm-aes-256-r5.pdf", Yontem::aes256},
      {"illustrator-objstm-aes-256.pdf", Yontem::aes256},
      {"ghostscript-objstm-aes-256-password.pdf", std::nullopt},  // needs a user password
      {"ghostscript.pdf", std::nullopt},                          // not encrypted
      {"illustrator.ai", std::nullopt},
  };
  for (const auto& [ad, yontem] : durumlar) {
    const std::string bytes = belge(ad);
    ASSERT_FALSE(bytes.empty()) << ad;
    const auto sifre = PdfSifre::bul(bytes);
    EXPECT_EQ(sifre.has_value(), yontem.has_value()) << ad;
    if (sifre && yontem) {
      EXPECT_EQ(sifre->akisYontemi(), *yontem) << ad;
    }
  }
}

// Encryption dictionaries that are damaged, unsupported or hostile give no
// decryptor and no error; the names in clear are still read.
TEST(PdfSifre, BozukSifreSozlukleri) {
  const std::string o = "<" + std::string(64, '1') + ">", u = "<" + std::string(64, '2') + ">";
  const std::string gecerli = "/Filter /Standard /V 2 /R 3 /Length 128 /P -4 /O " + o + " /U " + u;
  const std::string durumlar[] = {
      gecerli,  // the empty password is not the one
      "/Filter /Standard /V 2 /R 3 /Length 128 /P -4 /O <11> /U <22>",  // short hashes
      "/Filter /Standard /V 2 /R 3 /Length 4096 /P -4 /O " + o + " /U " + u,
      "/Filter /Standard /V 3 /R 3 /P -4 /O " + o + " /U " + u,  // unpublished algorithm
      "/Filter /Standard /V 2 /R 7 /P -4 /O " + o + " /U " + u,
      "/Filter /Standard /V 2 /R 3 /P 99999999999 /O " + o + " /U " + u,
      "/Filter /Other /V 2 /R 3 /P -4 /O " + o + " /U " + u,
      "/Filter /Standard /V 5 /R 6 /P -4 /O " + o + " /U <1234> /UE <56>",
      "/Filter /Standard /V 5 /R 6 /P -4 /O " + o + " /U " + u + " /UE " + o,
      "/Filter /Standard /V 4 /R 4 /P -4 /CF << /StdCF << /CFM /AESV2 >> >> /StmF /StdCF /O " + o +
          " /U " + u,
      "/Filter /Standard /V 2 /R 3 /P -4 /O (unterminated",
      "/Filter /Standard /Nested " + std::string(100'000, '[') + " /O " + o,
  };
  const std::string acik = "3 0 obj\n<< /Type /Font /BaseFont /InClear >>\nendobj\n";
  for (const std::string& sozluk : durumlar) {
    for (const std::string& trailer :
         {"trailer\n<< /Encrypt 1 0 R /ID [<00112233><00112233>] >>\n"s,
          "trailer\n<< /Encrypt 9 0 R >>\n"s, "trailer\n<< /Encrypt << " + sozluk + " >> >>\n"}) {
      const std::string bytes =
          "%PDF-1.7\n1 0 obj\n<< " + sozluk + " >>\nendobj\n" + acik + trailer;
      EXPECT_FALSE(PdfSifre::bul(bytes)) << sozluk.substr(0, 80) << " | " << trailer.substr(0, 40);
      EXPECT_EQ(DosyaTarayici::adlar(bytes), std::set<std::string>{"InClear"});
    }
  }
}

// Streams added to documents that decrypt: those in clear by their own crypt
// filter or by the document's metadata rule are read as they stand; damaged
// ones are passed over and the rest of the document is still read.
TEST(PdfSifre, SifreliBelgedekiAkislar) {
  const std::string kimlik = zlibli("<< /Type /Font /BaseFont /IdentityFont >>");
  const std::string xmp = zlibli("<stFnt:fontName>ClearMetadata</stFnt:fontName>");
  const std::string ekler =
      nesne(900,
            "<< /Length " + std::to_string(kimlik.size()) +
                " /Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /Identity >> null] >>",
            kimlik) +
      nesne(901,
            "<< /Type /Metadata /Subtype /XML /Filter /FlateDecode /Length " +
                std::to_string(xmp.size()) + " >>",
            xmp) +
      nesne(902, "<< /Length 999999999999 /Filter /FlateDecode >>",
            "x\x9c" + std::string(40, '\x17')) +
      nesne(903, "<< /Length 5 >>", "\x01\x02\x03\x04\x05") +
      nesne(904, "<< /Length 16 >>", std::string(21, '\xAA')) +
      nesne(905, "<< /Length 50 >>", std::string(20, '\x55'), false);  // cut short

  const std::set<std::string> aesAdlari = {"DejaVuSans-Bold", "LiberationSans", "MinionPro-Bold",
                                           "MyriadPro-Regular"};
  // Metadata in clear: its stream is read as it stands.
  std::set<std::string> beklenen = aesAdlari;
  beklenen.insert({"IdentityFont", "ClearMetadata"});
  EXPECT_EQ(DosyaTarayici::adlar(belge("illustrator-objstm-aes-128-clear-metadata.pdf") + ekler),
            beklenen);
  // Metadata encrypted like everything else: clear bytes there decrypt to noise.
  beklenen.erase("ClearMetadata");
  EXPECT_EQ(DosyaTarayici::adlar(belge("illustrator-objstm-aes-256.pdf") + ekler), beklenen);
}

}  // namespace
}  // namespace glifora
