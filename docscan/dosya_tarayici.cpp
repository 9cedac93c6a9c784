#include "docscan/dosya_tarayici.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "docscan/igneler.hpp"
#include "docscan/pdf_sifre.hpp"
#include "platform/utf8.hpp"
#include "platform/latin1_regex.hpp"
#include "platform/raw_inflate.hpp"

namespace glifora::DosyaTarayici {
namespace {

// What a pattern captures.
enum class Tur {
  pdfAdi,  // one PDF name token, kept whole ("Arial,Bold" is one font), #xx escapes decoded
  xmp,     // a list of names, split at the separators, subset prefixes removed
  yorum,   // a list of names, split at the separators
};

struct Desen {
  std::string_view igne;
  platform::Latin1Regex rx;
  Tur tur;
};

// Compiled once, on first use; shared read-only between threads.
const std::vector<Desen>& desenler() {
  static const std::vector<Desen> tablo = [] {
    std::vector<Desen> t;
    const auto ekle = [&](std::string_view igne, std::string_view rx, Tur tur = Tur::yorum) {
      t.push_back({igne, platform::Latin1Regex(rx), tur});
    };
    // The subset prefix of a PDF name is removed after its escapes are decoded.
    ekle("/BaseFont", R"(^/BaseFont\s*/([^\s/\[\]<>(){}%]+))", Tur::pdfAdi);
    ekle("/FontName", R"(^/FontName\s*/([^\s/\[\]<>(){}%]+))", Tur::pdfAdi);
    ekle("stFnt:fontName", R"(^stFnt:fontName>([^<]+)<)", Tur::xmp);
    ekle("stFnt:fontName", R"rx(^stFnt:fontName="([^"]+)")rx", Tur::xmp);
    ekle("%%Document",
         R"(^%%(?:DocumentFonts|DocumentNeededFonts|DocumentSuppliedFonts):[ \t]*([^\r\n%(]+))");
    ekle("%%Document",
         R"(^%%(?:DocumentNeededResources|DocumentSuppliedResources)[ \t]*:?[ \t]*font[ \t]+([^\r\n]+))");
    ekle("%%IncludeResource", R"(^%%IncludeResource[ \t]*:?[ \t]*font[ \t]+([^\r\n]+))");
    ekle("%%+", R"(^%%\+[ \t]*font[ \t]+([^\r\n]+))");
    return t;
  }();
  return tablo;
}

// Photoshop's text engine data lists the fonts of a text layer in the font
// set of its resource dictionary, "/FontSet [ << /Name (FE FF + UTF-16BE
// name) /Script 0 ... >> ... ]". The dictionary's other sets (line-breaking
// rules, composition tables, sheets, list styles) name their entries the same
// way, so names are read from the entries of this array only.
constexpr std::string_view FONTSET_IGNE = "/FontSet";

// Every needle of the scan, distinct, searched in one pass.
const std::vector<std::string_view>& igneler() {
  static const std::vector<std::string_view> liste = [] {
    std::vector<std::string_view> l;
    for (const Desen& d : desenler()) {
      if (std::find(l.begin(), l.end(), d.igne) == l.end()) l.push_back(d.igne);
    }
    l.push_back(FONTSET_IGNE);
    return l;
  }();
  return liste;
}

bool ayirac(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

bool adDegil(std::string_view parca) { return parca == "font" || parca == "(atend)" || parca == "copied"; }

// ISO 8859-1 bytes as UTF-8.
std::string utf8(std::string_view latin1) {
  std::string sonuc;
  sonuc.reserve(latin1.size());
  for (char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      sonuc += c;
    } else {
      sonuc += static_cast<char>(0xC0 | (b >> 6));
      sonuc += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return sonuc;
}

// A subset font's name begins with six capitals and "+" (ABCDEF+MyriadPro-Regular).
std::string_view altkumesiz(std::string_view ad) {
  if (ad.size() <= 7 || ad[6] != '+') return ad;
  for (std::size_t i = 0; i < 6; ++i) {
    if (ad[i] < 'A' || ad[i] > 'Z') return ad;
  }
  return ad.substr(7);
}

// A PDF name token with its "#xx" escapes decoded, as PDF readers use it; a
// "#" without two hex digits stays as it is.
std::string pdfAdi(std::string_view belirtec) {
  const auto onaltilik = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string ad;
  ad.reserve(belirtec.size());
  for (std::size_t i = 0; i < belirtec.size(); ++i) {
    const int yuksek = belirtec[i] == '#' && i + 2 < belirtec.size() ? onaltilik(belirtec[i + 1]) : -1;
    const int alcak = yuksek >= 0 ? onaltilik(belirtec[i + 2]) : -1;
    if (alcak >= 0) {
      ad += static_cast<char>(yuksek * 16 + alcak);
      i += 2;
    } else {
      ad += belirtec[i];
    }
  }
  return ad;
}

// A control character other than the tab and line ends that separate names
// (as in an XMP packet broken by the file's page boundaries).
bool ayiracOlmayanKontrol(std::string_view metin) {
  return std::any_of(metin.begin(), metin.end(), [](char c) {
    return (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
  });
}

// Splits captured text at the separators and adds every piece that can be a
// name. A value broken by binary bytes is dropped whole: split, its tail
// after a tab would pass for a name of its own.
void parcala(std::string_view metin, std::set<std::string>& adlar, bool altkumeOnEki) {
  if (ayiracOlmayanKontrol(metin)) return;
  std::size_t i = 0;
  while (i < metin.size()) {
    while (i < metin.size() && ayirac(metin[i])) ++i;
    std::size_t son = i;
    while (son < metin.size() && !ayirac(metin[son])) ++son;
    const std::string_view parca = metin.substr(i, son - i);
    if (!parca.empty() && !adDegil(parca)) adlar.insert(utf8(altkumeOnEki ? altkumesiz(parca) : parca));
    i = son;
  }
}

bool bosluk(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool sinir(char c) { return bosluk(c) || std::string_view("()[]<>/").find(c) != std::string_view::npos; }

// A name string of the text engine: its bytes unescaped ("\\" stands before
// "(", ")" and "\\"), FE FF, then UTF-16BE. PostScript names are printable
// ASCII without spaces; anything else is not a font name.
std::optional<std::string> psdAdi(std::string_view kacisli) {
  std::string bytes;
  for (std::size_t i = 0; i < kacisli.size(); ++i) {
    if (kacisli[i] == '\\' && i + 1 < kacisli.size()) ++i;
    bytes += kacisli[i];
  }
  if (bytes.size() < 4 || bytes.size() % 2 != 0 || bytes.compare(0, 2, "\xFE\xFF") != 0) return std::nullopt;
  std::string ad;
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    if (bytes[i] != '\0' || bytes[i + 1] <= ' ' || bytes[i + 1] > '~') return std::nullopt;
    ad += bytes[i + 1];
  }
  return ad;
}

// Reads the names of the font set whose "/FontSet" stands at the start of
// `metin`: the "/Name" strings of the dictionaries right inside the array,
// up to its end. Strings are stepped over whole, since their UTF-16 bytes
// may look like any delimiter. Returns how far it read.
std::size_t fontSetiOku(std::string_view metin, std::set<std::string>& adlar) {
  std::size_t i = FONTSET_IGNE.size();
  while (i < metin.size() && bosluk(metin[i])) ++i;
  if (i >= metin.size() || metin[i] != '[') return i;
  ++i;
  int sozluk = 0, dizi = 0;  // depths inside the font set
  bool adSirada = false;     // the key /Name of an entry came last
  while (i < metin.size()) {
    const char c = metin[i];
    if (bosluk(c)) {
      ++i;
      continue;
    }
    const bool adOlabilir = adSirada;
    adSirada = false;
    if (c == '(') {
      const std::size_t bas = ++i;
      while (i < metin.size() && metin[i] != ')') i += metin[i] == '\\' ? 2 : 1;
      if (i >= metin.size()) return metin.size();
      if (adOlabilir) {
        if (auto ad = psdAdi(metin.substr(bas, i - bas))) adlar.insert(std::move(*ad));
      }
      ++i;
    } else if (c == '[') {
      ++dizi;
      ++i;
    } else if (c == ']') {
      if (dizi-- == 0) return i + 1;  // the end of the font set
      ++i;
    } else if (metin.substr(i, 2) == "<<") {
      ++sozluk;
      i += 2;
    } else if (metin.substr(i, 2) == ">>") {
      if (sozluk-- == 0) return i;
      i += 2;
    } else {
      // A key, number or other word, up to the next space or delimiter.
      const std::size_t bas = i++;
      while (i < metin.size() && !sinir(metin[i])) ++i;
      adSirada = sozluk == 1 && dizi == 0 && metin.substr(bas, i - bas) == "/Name";
    }
  }
  return metin.size();
}

// Control characters (as in an XMP packet broken by the file's page
// boundaries) are never part of a font name.
bool kontrolVar(std::string_view ad) {
  return std::any_of(ad.begin(), ad.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool baslar(std::string_view metin, std::string_view bas) { return metin.substr(0, bas.size()) == bas; }

// Inflates into `sonuc` (emptied first, its room kept); false when nothing came out.
bool acIcine(std::string_view sikistirilmis, std::size_t sinir, std::string& sonuc) {
  sonuc.clear();
  auto cozucu = platform::RawInflate::start(sikistirilmis);
  if (!cozucu) return false;
  while (true) {
    const std::size_t once = sonuc.size();
    sonuc.resize(once + ACILIM_PARCASI);
    const auto adim = cozucu->decode(sonuc.data() + once, ACILIM_PARCASI);
    sonuc.resize(once + adim.produced);
    using Durum = platform::RawInflate::Status;
    if (adim.status == Durum::error) return !sonuc.empty();
    if (adim.status == Durum::end || sonuc.size() > sinir) return true;
    if (!cozucu->inputLeft() && adim.produced < ACILIM_PARCASI) return true;
  }
}

// What one pass over some bytes has found so far.
struct Okuma {
  std::set<std::string>& adlar;
  // Where the last font set read ended: a "/FontSet" before it lies inside
  // that set and is not read again, so no byte is read by more than one set.
  std::size_t fontSetSonu = 0;
};

// Reads the window at a marker with every pattern of its needle.
void isaretiOku(std::string_view bytes, const IgneArayici::Isabet& isabet, Okuma& okuma) {
  std::set<std::string>& adlar = okuma.adlar;
  const std::string_view igne = igneler()[isabet.igne];
  if (igne == FONTSET_IGNE) {
    if (isabet.konum >= okuma.fontSetSonu) {
      okuma.fontSetSonu = isabet.konum + fontSetiOku(pencere(bytes, isabet.konum, FONTSET_PENCERE), adlar);
    }
    return;
  }
  for (const Desen& d : desenler()) {
    if (d.igne != igne) continue;
    const auto yakalanan = d.rx.firstGroup(pencere(bytes, isabet.konum, PENCERE));
    if (!yakalanan) continue;
    if (d.tur == Tur::pdfAdi) {
      // Decoded, a name may hold spaces and text in any encoding: UTF-8
      // when the bytes are UTF-8, else one character a byte.
      const std::string cozulmus = pdfAdi(*yakalanan);
      const std::string_view ad = altkumesiz(cozulmus);
      if (!adDegil(ad)) adlar.insert(gecerliUtf8(ad) ? std::string(ad) : utf8(ad));
    } else {
      // Split at the separators; spaces and tabs at the ends go with them.
      parcala(*yakalanan, adlar, d.tur == Tur::xmp);
    }
  }
}

// A zlib header (RFC 1950): deflate with a window of at most 32 KiB, no preset
// dictionary, and a check value that makes the two bytes a multiple of 31.
// zlib's default window gives 0x78; Acrobat writes 0x68 (16 KiB) and other
// writers other sizes.
bool zlibBasligi(unsigned char cmf, unsigned char flg) {
  return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (flg & 0x20) == 0 && (cmf * 256 + flg) % 31 == 0;
}

// A direct "/Length N" of a stream dictionary; nothing when it is missing or
// indirect ("/Length 12 0 R").
std::optional<std::size_t> uzunluk(std::string_view sozluk) {
  for (std::size_t i = sozluk.find("/Length"); i != std::string_view::npos; i = sozluk.find("/Length", i + 1)) {
    std::size_t j = i + 7;
    if (j < sozluk.size() && std::isalnum(static_cast<unsigned char>(sozluk[j]))) continue;  // "/Length1"
    while (j < sozluk.size() && std::isspace(static_cast<unsigned char>(sozluk[j]))) ++j;
    std::size_t n = 0, basamak = 0;
    for (; j < sozluk.size() && std::isdigit(static_cast<unsigned char>(sozluk[j])) && basamak < 15; ++j, ++basamak) {
      n = n * 10 + static_cast<std::size_t>(sozluk[j] - '0');
    }
    if (basamak == 0) return std::nullopt;
    while (j < sozluk.size() && std::isspace(static_cast<unsigned char>(sozluk[j]))) ++j;
    if (j < sozluk.size() && std::isdigit(static_cast<unsigned char>(sozluk[j]))) return std::nullopt;
    return n;
  }
  return std::nullopt;
}

// The object number and generation of "N G" at the end of `once` (the text
// before "obj"); −1 when they are not there.
std::pair<std::int64_t, std::int64_t> nesneNumarasi(std::string_view once) {
  const auto sayi = [&]() -> std::int64_t {
    while (!once.empty() && std::isspace(static_cast<unsigned char>(once.back()))) once.remove_suffix(1);
    std::int64_t x = 0, basamak = 1;
    std::size_t k = 0;
    for (; k < 10 && !once.empty() && std::isdigit(static_cast<unsigned char>(once.back())); ++k) {
      x += (once.back() - '0') * basamak;
      basamak *= 10;
      once.remove_suffix(1);
    }
    return k == 0 ? -1 : x;
  };
  const std::int64_t nesil = sayi();
  const std::int64_t no = nesil >= 0 ? sayi() : -1;
  if (no < 0 || nesil > 65535 || (!once.empty() && std::isdigit(static_cast<unsigned char>(once.back())))) {
    return {-1, 0};
  }
  return {no, nesil};
}

// The streams of one document, taken in file order: which to inflate, the
// budget of inflated bytes, and one buffer for all of them.
class AkisOkuyucu {
 public:
  explicit AkisOkuyucu(std::string_view bytes) : bytes_(bytes), sifre_(PdfSifre::bul(bytes)) {}

  // Looks at the "stream" keyword at `p`: inflates an eligible stream and
  // hands it to `islev`. Returns where the data of an image ends when its
  // dictionary gives the length and "endstream" stands there, else 0.
  std::size_t isle(std::size_t p, const std::function<void(std::string_view)>& islev) {
    if (p > 2 && bytes_.substr(p - 3, 3) == "end") return 0;
    std::size_t i = p + 6;
    if (i < bytes_.size() && bytes_[i] == '\r') ++i;
    if (i >= bytes_.size() || bytes_[i] != '\n') return 0;
    const std::size_t s = i + 1;

    // Images are never inflated: look at the dictionary before "stream".
    const std::string_view baslik = pencere(bytes_, p > AKIS_BASLIGI ? p - AKIS_BASLIGI : 0,
                                            std::min(p, AKIS_BASLIGI));
    const std::size_t obj = baslik.rfind("obj");
    if (obj != std::string_view::npos) {
      const std::string_view sozluk = baslik.substr(obj + 3);
      if (sozluk.find("/Image") != std::string_view::npos ||
          sozluk.find("/DCTDecode") != std::string_view::npos ||
          sozluk.find("/JPXDecode") != std::string_view::npos) {
        return resminSonu(sozluk, s);
      }
    }
    // Encrypted data looks like noise until it is decrypted.
    const bool zlib = s + 1 < bytes_.size() && zlibBasligi(static_cast<unsigned char>(bytes_[s]),
                                                            static_cast<unsigned char>(bytes_[s + 1]));
    if (!zlib && !sifre_) return 0;

    // The first "endstream" at or after the last place searched from. Stream
    // starts only move forward, so one search serves every start before it
    // and a file full of unterminated streams still costs one pass.
    if (sonYok_) return 0;
    if (son_ == nullptr || s > static_cast<std::size_t>(son_ - bytes_.data())) {
      son_ = static_cast<const char*>(::memmem(bytes_.data() + s, bytes_.size() - s, "endstream", 9));
      if (son_ == nullptr) {
        sonYok_ = true;
        return 0;
      }
    }
    const std::size_t n = static_cast<std::size_t>(son_ - bytes_.data()) - s;
    if (n < AKIS_EN_KISA || n > AKIS_EN_UZUN) return 0;
    if (toplam_ > TOPLAM_BUTCE && n >= BUTCE_SONRASI_EN_UZUN) return 0;

    if (sifre_ && obj != std::string_view::npos) {
      const auto [no, nesil] = nesneNumarasi(baslik.substr(0, obj));
      if (no >= 0) {
        if (auto acik = sifre_->akis(baslik.substr(obj + 3), no, nesil, bytes_.substr(s, n))) {
          cozulen_ = std::move(*acik);
          const std::string_view veri = cozulen_;
          if (veri.size() > 2 && zlibBasligi(static_cast<unsigned char>(veri[0]), static_cast<unsigned char>(veri[1]))) {
            if (acIcine(veri.substr(2), ACILIM_SINIRI, acilan_)) {
              toplam_ += acilan_.size();
              islev(acilan_);
            }
          } else if (!veri.empty()) {
            // A stream stored without compression: its clear text is only here.
            toplam_ += veri.size();
            islev(veri);
          }
          return 0;
        }
      }
    }
    if (!zlib) return 0;

    // The two bytes of the zlib header are not DEFLATE data.
    if (acIcine(bytes_.substr(s + 2, n - 2), ACILIM_SINIRI, acilan_)) {
      toplam_ += acilan_.size();
      islev(acilan_);
    }
    return 0;
  }

 private:
  std::size_t resminSonu(std::string_view sozluk, std::size_t s) const {
    const auto n = uzunluk(sozluk);
    if (!n || *n > bytes_.size() - std::min(s, bytes_.size())) return 0;
    std::size_t e = s + *n;
    while (e < bytes_.size() && e < s + *n + 2 && (bytes_[e] == '\r' || bytes_[e] == '\n')) ++e;
    return bytes_.substr(e, 9) == "endstream" ? e : 0;
  }

  std::string_view bytes_;
  std::optional<PdfSifre> sifre_;  // for an encrypted PDF that opens without a password
  std::size_t toplam_ = 0;
  const char* son_ = nullptr;
  bool sonYok_ = false;
  // Holds at most one stream's bytes; keeping its room spares a fresh
  // allocation (and its page faults) for every stream.
  std::string acilan_;
  std::string cozulen_;  // the same for a decrypted stream
};

}  // namespace

std::vector<std::size_t> konumlar(std::string_view bytes, std::string_view igne) {
  std::vector<std::size_t> sonuc;
  if (igne.empty()) return sonuc;
  std::size_t i = 0;
  while (i + igne.size() <= bytes.size()) {
    const void* bulunan = ::memmem(bytes.data() + i, bytes.size() - i, igne.data(), igne.size());
    if (bulunan == nullptr) break;
    const auto p = static_cast<std::size_t>(static_cast<const char*>(bulunan) - bytes.data());
    sonuc.push_back(p);
    i = p + igne.size();
  }
  return sonuc;
}

std::string_view pencere(std::string_view bytes, std::size_t bas, std::size_t uzunluk) {
  if (bas >= bytes.size()) return {};
  return bytes.substr(bas, uzunluk);
}

void tara(std::string_view bytes, std::set<std::string>& adlar) {
  Okuma okuma{adlar};
  IgneArayici arayici(bytes, igneler());
  for (IgneArayici::Isabet isabet; arayici.sonraki(isabet);) isaretiOku(bytes, isabet, okuma);
}

void akislar(std::string_view bytes, const std::function<void(std::string_view)>& islev) {
  AkisOkuyucu okuyucu(bytes);
  for (std::size_t p : konumlar(bytes, "stream")) okuyucu.isle(p, islev);
}

std::optional<std::string> ac(std::string_view sikistirilmis, std::size_t sinir) {
  std::string sonuc;
  if (!acIcine(sikistirilmis, sinir, sonuc)) return std::nullopt;
  return sonuc;
}

std::set<std::string> adlar(std::string_view bytes) {
  // The markers of the document and its streams in one pass: each stream is
  // inflated and scanned when the pass reaches it, and the data of an image
  // whose length is known is jumped over instead of searched.
  std::set<std::string> bulunan;
  const auto tara = [&](std::string_view akis) { DosyaTarayici::tara(akis, bulunan); };
  std::vector<std::string_view> hepsi = igneler();
  const std::size_t akis = hepsi.size();
  hepsi.push_back("stream");
  AkisOkuyucu okuyucu(bytes);
  Okuma okuma{bulunan};
  IgneArayici arayici(bytes, std::move(hepsi));
  for (IgneArayici::Isabet isabet; arayici.sonraki(isabet);) {
    if (isabet.igne != akis) {
      isaretiOku(bytes, isabet, okuma);
    } else if (const std::size_t son = okuyucu.isle(isabet.konum, tara)) {
      arayici.atla(son);
    }
  }

  // Only PDF names can hold spaces here: the lists were split at them, and a
  // Photoshop name with a space is refused where it is read.
  std::set<std::string> sonuc;
  for (const std::string& ad : bulunan) {
    std::string_view a = ad;
    if (baslar(a, "+")) a.remove_prefix(1);
    if (a.empty() || kontrolVar(a) || baslar(a, "AdobeInvis") || baslar(a, "PhotoshopKinsoku")) continue;
    sonuc.emplace(a);
  }
  return sonuc;
}

}  // namespace glifora::DosyaTarayici
