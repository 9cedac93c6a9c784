#include "docscan/pdf_sifre.hpp"

#include <algorithm>
#include <cstring>

#include "docscan/pdf_deger.hpp"
#include "platform/crypto.hpp"

namespace glifora::DosyaTarayici {
namespace {

namespace crypto = platform::crypto;

// What an empty password is padded with before it is hashed.
constexpr unsigned char DOLGU_BAYTLARI[32] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
const std::string_view DOLGU(reinterpret_cast<const char*>(DOLGU_BAYTLARI), sizeof DOLGU_BAYTLARI);

bool adKarakteri(char c) {
  return c > ' ' && c < 0x7F && std::string_view("()<>[]{}/%").find(c) == std::string_view::npos;
}

std::optional<PdfDeger> degerOku(std::string_view metin, std::size_t konum) {
  const std::string_view pencere =
      metin.substr(0, std::min(metin.size(), konum + SIFRE_DEGER_PENCERESI));
  return pdfDegerOku(pencere, konum);
}

// The value after the last "/anahtar" key (not a longer name) in the text.
std::optional<PdfDeger> sonAnahtar(std::string_view metin, std::string_view anahtar) {
  int aday = 0;
  for (std::size_t p = metin.rfind(anahtar); p != std::string_view::npos && aday < SIFRE_ADAYLARI;
       p = p == 0 ? std::string_view::npos : metin.rfind(anahtar, p - 1)) {
    const std::size_t i = p + anahtar.size();
    if (i < metin.size() && adKarakteri(metin[i])) continue;
    ++aday;
    if (auto d = degerOku(metin, i)) return d;
  }
  return std::nullopt;
}

// The object "no nesil obj" defined last in the document.
std::optional<PdfDeger> nesne(std::string_view belge, std::int64_t no, std::int64_t nesil) {
  const std::string igne = std::to_string(no) + " " + std::to_string(nesil) + " obj";
  int aday = 0;
  for (std::size_t p = belge.rfind(igne); p != std::string_view::npos && aday < SIFRE_ADAYLARI;
       p = p == 0 ? std::string_view::npos : belge.rfind(igne, p - 1)) {
    if (p > 0 && belge[p - 1] >= '0' && belge[p - 1] <= '9') continue;
    ++aday;
    if (auto d = degerOku(belge, p + igne.size())) return d;
  }
  return std::nullopt;
}

std::string dortBayt(std::uint32_t x) {
  return {static_cast<char>(x & 0xFF), static_cast<char>((x >> 8) & 0xFF),
          static_cast<char>((x >> 16) & 0xFF), static_cast<char>(x >> 24)};
}

std::string metin(const PdfDeger* d) {
  return d && d->tur == PdfDeger::Tur::dizgi ? d->metin : std::string();
}

std::string ad(const PdfDeger* d) {
  return d && d->tur == PdfDeger::Tur::ad ? d->metin : std::string();
}

// The hash of revision 6 (ISO 32000-2, algorithm 2.B) for an empty password
// and no user key data: rounds of AES-128 and SHA-2, at least 64 and at most
// 64 + 224, since the round ends once the last byte of E is at most its
// number less 32.
std::string hash2B(std::string_view tuz) {
  std::string k = crypto::sha2(256, {tuz});
  for (int tur = 0; tur < 64 + 256 && k.size() >= 32; ++tur) {
    std::string k1;
    for (int i = 0; i < 64; ++i) k1 += k;
    const auto e = crypto::aesCbcEncrypt(std::string_view(k).substr(0, 16),
                                         std::string_view(k).substr(16, 16), k1);
    if (!e || e->size() < 16) return {};
    int toplam = 0;
    for (int i = 0; i < 16; ++i) toplam += static_cast<unsigned char>((*e)[i]);
    k = crypto::sha2(256 + 128 * (toplam % 3), {*e});
    if (tur + 1 >= 64 && static_cast<unsigned char>(e->back()) <= tur + 1 - 32) break;
  }
  return k.size() >= 32 ? k.substr(0, 32) : std::string();
}

PdfSifre::Yontem filtreYontemi(std::string_view cfm) {
  if (cfm == "V2") return PdfSifre::Yontem::rc4;
  if (cfm == "AESV2") return PdfSifre::Yontem::aes128;
  if (cfm == "AESV3") return PdfSifre::Yontem::aes256;
  return PdfSifre::Yontem::yok;
}

}  // namespace

std::optional<PdfSifre> PdfSifre::bul(std::string_view belge) {
  if (belge.substr(0, 1024).find("%PDF-") == std::string_view::npos) return std::nullopt;

  // The trailer (or cross-reference stream dictionary) that names the
  // encryption dictionary, and the file identifier beside it.
  std::optional<PdfDeger> sifre, kimlik;
  const std::size_t son = belge.size() > SIFRE_ARAMA ? belge.size() - SIFRE_ARAMA : 0;
  for (std::string_view bolge : {belge.substr(son), belge.substr(0, std::min(SIFRE_ARAMA, son))}) {
    if (bolge.empty()) continue;
    if ((sifre = sonAnahtar(bolge, "/Encrypt"))) {
      kimlik = sonAnahtar(bolge, "/ID");
      break;
    }
  }
  if (!sifre) return std::nullopt;
  if (sifre->tur == PdfDeger::Tur::referans) sifre = nesne(belge, sifre->no, sifre->nesil);
  if (!sifre || sifre->tur != PdfDeger::Tur::sozluk || ad(sifre->alan("Filter")) != "Standard")
    return std::nullopt;

  const PdfDeger& s = *sifre;
  const auto tamsayi = [&](std::string_view anahtar, std::int64_t enAz, std::int64_t enCok) {
    const PdfDeger* d = s.alan(anahtar);
    return d ? d->tamsayi(enAz, enCok) : std::nullopt;
  };
  const std::int64_t v = tamsayi("V", 1, 5).value_or(0), r = tamsayi("R", 2, 6).value_or(0);
  const auto p = tamsayi("P", INT32_MIN, UINT32_MAX);
  const std::string o = metin(s.alan("O")), u = metin(s.alan("U"));
  if (v == 0 || v == 3 || r == 0 || !p) return std::nullopt;

  PdfSifre sonuc;
  if (const PdfDeger* em = s.alan("EncryptMetadata"); em && em->tur == PdfDeger::Tur::mantik) {
    sonuc.metadataSifreli_ = em->mantik;
  }
  if (v >= 4) {
    // Crypt filters: streams use the one /StmF names (none by default).
    if (const PdfDeger* cf = s.alan("CF"); cf && cf->tur == PdfDeger::Tur::sozluk) {
      for (const auto& [isim, filtre] : cf->alanlar)
        sonuc.filtreler_[isim] = filtreYontemi(ad(filtre.alan("CFM")));
    }
    const auto f = sonuc.filtreler_.find(ad(s.alan("StmF")));
    sonuc.akisYontemi_ = f == sonuc.filtreler_.end() ? Yontem::yok : f->second;
  } else {
    sonuc.akisYontemi_ = Yontem::rc4;
  }

  if (r >= 5) {
    // AES-256: the file key is stored encrypted under a hash of the empty
    // password and the key salt, once the validation salt proves that
    // password right.
    const std::string ue = metin(s.alan("UE"));
    if (u.size() < 48 || ue.size() < 32) return std::nullopt;
    const std::string_view dogrulama = std::string_view(u).substr(32, 8),
                           anahtarTuzu = std::string_view(u).substr(40, 8);
    const std::string beklenen = r == 5 ? crypto::sha2(256, {dogrulama}) : hash2B(dogrulama);
    if (beklenen.empty() || beklenen != std::string_view(u).substr(0, 32)) return std::nullopt;
    const std::string ara = r == 5 ? crypto::sha2(256, {anahtarTuzu}) : hash2B(anahtarTuzu);
    const auto anahtar =
        crypto::aesCbcDecrypt(ara, std::string(16, '\0'), std::string_view(ue).substr(0, 32));
    if (!anahtar) return std::nullopt;
    sonuc.anahtar_ = *anahtar;
    return sonuc;
  }

  // RC4 and AES-128: the file key is a hash of the padded empty password,
  // the owner hash, the permissions and the file identifier; the user hash
  // tells whether the empty password is the right one.
  if (o.size() < 32 || u.size() < 32) return std::nullopt;
  std::size_t n = 5;
  if (r >= 3) {
    const auto uzunluk = tamsayi("Length", 40, 128);
    n = uzunluk && *uzunluk % 8 == 0 ? std::size_t(*uzunluk / 8) : (v >= 4 ? 16 : 5);
  }
  std::string ilk;
  if (kimlik && kimlik->tur == PdfDeger::Tur::dizi && !kimlik->ogeler.empty())
    ilk = metin(&kimlik->ogeler[0]);
  const std::string izinler = dortBayt(static_cast<std::uint32_t>(*p));
  const std::string_view ek = r >= 4 && !sonuc.metadataSifreli_ ? "\xFF\xFF\xFF\xFF" : "";
  std::string h = crypto::md5({DOLGU, std::string_view(o).substr(0, 32), izinler, ilk, ek});
  if (h.size() < 16) return std::nullopt;
  if (r >= 3) {
    for (int i = 0; i < 50; ++i) h = crypto::md5({std::string_view(h).substr(0, n)});
  }
  sonuc.anahtar_ = h.substr(0, n);

  std::string dogru;
  if (r == 2) {
    dogru = crypto::rc4(sonuc.anahtar_, DOLGU);
    if (dogru.size() != 32 || dogru != std::string_view(u).substr(0, 32)) return std::nullopt;
  } else {
    dogru = crypto::rc4(sonuc.anahtar_, crypto::md5({DOLGU, ilk}));
    for (int i = 1; i <= 19 && !dogru.empty(); ++i) {
      std::string k = sonuc.anahtar_;
      for (char& c : k) c = static_cast<char>(c ^ i);
      dogru = crypto::rc4(k, dogru);
    }
    if (dogru.size() != 16 || dogru != std::string_view(u).substr(0, 16)) return std::nullopt;
  }
  return sonuc;
}

std::optional<std::string> PdfSifre::akis(std::string_view sozlukMetni, std::int64_t no,
                                          std::int64_t nesil, std::string_view veri) const {
  std::size_t i = 0;
  const auto sozluk = pdfDegerOku(sozlukMetni, i);
  Yontem yontem = akisYontemi_;
  std::optional<std::int64_t> uzunluk;
  if (sozluk && sozluk->tur == PdfDeger::Tur::sozluk) {
    const std::string tur = ad(sozluk->alan("Type"));
    if (tur == "XRef" || (tur == "Metadata" && !metadataSifreli_)) return std::nullopt;
    // A stream may name its own crypt filter: the first of its filters.
    const PdfDeger* filtre = sozluk->alan("Filter");
    const PdfDeger* parametre = sozluk->alan("DecodeParms");
    if (filtre && filtre->tur == PdfDeger::Tur::dizi && !filtre->ogeler.empty()) {
      filtre = &filtre->ogeler[0];
      parametre = parametre && parametre->tur == PdfDeger::Tur::dizi && !parametre->ogeler.empty()
                      ? &parametre->ogeler[0]
                      : nullptr;
    }
    if (ad(filtre) == "Crypt") {
      const std::string isim = parametre ? ad(parametre->alan("Name")) : std::string();
      const auto f = filtreler_.find(isim);
      yontem =
          f == filtreler_.end() ? Yontem::yok : f->second;  // /Identity and unknown names: in clear
    }
    if (const PdfDeger* l = sozluk->alan("Length")) uzunluk = l->tamsayi(0, INT64_MAX);
  }
  if (yontem == Yontem::yok) return std::nullopt;

  // The data ends where /Length says when that lies inside; otherwise before
  // the line end that precedes "endstream".
  if (uzunluk && std::size_t(*uzunluk) <= veri.size()) {
    veri = veri.substr(0, std::size_t(*uzunluk));
  } else {
    if (!veri.empty() && veri.back() == '\n') veri.remove_suffix(1);
    if (!veri.empty() && veri.back() == '\r') veri.remove_suffix(1);
  }
  return coz(yontem, no, nesil, veri);
}

std::string PdfSifre::coz(Yontem yontem, std::int64_t no, std::int64_t nesil,
                          std::string_view veri) const {
  std::string anahtar = anahtar_;
  if (yontem != Yontem::aes256) {
    // Each object has a key of its own: the file key with the object's number
    // and generation (and "sAlT" for AES) hashed in.
    const auto x = static_cast<std::uint32_t>(no);
    const auto g = static_cast<std::uint32_t>(nesil);
    const std::string ekler = {static_cast<char>(x & 0xFF), static_cast<char>((x >> 8) & 0xFF),
                               static_cast<char>((x >> 16) & 0xFF), static_cast<char>(g & 0xFF),
                               static_cast<char>((g >> 8) & 0xFF)};
    const std::string h = crypto::md5({anahtar_, ekler, yontem == Yontem::aes128 ? "sAlT" : ""});
    anahtar = h.substr(0, std::min<std::size_t>(anahtar_.size() + 5, 16));
  }
  if (yontem == Yontem::rc4) return crypto::rc4(anahtar, veri);

  // AES-CBC: a 16-byte initialisation vector, then whole blocks padded as
  // PKCS #5 says; a damaged end loses its padding check, not the data.
  if (veri.size() < 32) return {};
  veri = veri.substr(0, veri.size() - veri.size() % 16);
  auto acik = crypto::aesCbcDecrypt(anahtar, veri.substr(0, 16), veri.substr(16));
  if (!acik) return {};
  const auto dolgu = static_cast<unsigned char>(acik->back());
  if (dolgu >= 1 && dolgu <= 16) acik->resize(acik->size() - dolgu);
  return std::move(*acik);
}

}  // namespace glifora::DosyaTarayici
