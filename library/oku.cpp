// Reading one font file into face records: names, the subfolder it lies in,
// Turkish-letter coverage and the style class. Pure functions of the path and
// the file, so the scan runs many at once.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <filesystem>

#include "library/kendi_ornegi.hpp"
#include "library/kutuphane.hpp"
#include "library/oku.hpp"
#include "library/tur.hpp"
#include "platform/font_file.hpp"

namespace glifora {

const std::set<std::string, std::less<>> UZANTILAR = {"otf", "ttf", "ttc", "otc"};
const std::u32string TR_HARFLER = U"çÇğĞıİöÖşŞüÜ";

namespace {

constexpr double YAZI_BOYU = 1000;       // glyph outlines in thousandths of the em
constexpr std::size_t KISMI_SINIRI = 9;  // at most this many missing letters is "kısmi"

bool bosluk(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

// Without Unicode space separators and tabs at both ends.
std::string kirp(const std::string& s) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
  const std::int32_t n = static_cast<std::int32_t>(s.size());
  std::int32_t bas = 0;
  while (bas < n) {
    std::int32_t i = bas;
    UChar32 c;
    U8_NEXT(p, i, n, c);
    if (!bosluk(c)) break;
    bas = i;
  }
  std::int32_t son = n;
  while (son > bas) {
    std::int32_t i = son;
    UChar32 c;
    U8_PREV(p, bas, i, c);
    if (!bosluk(c)) break;
    son = i;
  }
  return s.substr(bas, son - bas);
}

std::string utf8(char32_t c) {
  std::string s;
  std::uint8_t tampon[U8_MAX_LENGTH];
  std::int32_t n = 0;
  UBool hata = false;
  U8_APPEND(tampon, n, U8_MAX_LENGTH, static_cast<UChar32>(c), hata);
  if (!hata) s.assign(reinterpret_cast<const char*>(tampon), n);
  return s;
}

std::string asciiKucuk(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// A character's glyph is empty when it is not mapped, maps to glyph 0, or
// its glyph has no outline or an outline without elements.
bool glifBos(const platform::FontFace& font, char32_t c) {
  return !font.hasOutline(font.glyphIndex(c));
}

std::string grupBul(const std::string& yol, const std::string& kok,
                    const std::optional<std::string>& gercekKok) {
  const std::string taban = gercekKok.value_or(kok) + "/";
  std::string goreli = yol.starts_with(taban) ? yol.substr(taban.size())
                                              : std::filesystem::path(yol).filename().string();
  std::vector<std::string> parcalar;
  std::size_t bas = 0;
  while (bas <= goreli.size()) {
    std::size_t bolu = goreli.find('/', bas);
    if (bolu == std::string::npos) bolu = goreli.size();
    if (bolu > bas) parcalar.push_back(goreli.substr(bas, bolu - bas));
    bas = bolu + 1;
  }
  return parcalar.size() >= 2 ? parcalar.front() : "";
}

}  // namespace

std::vector<Yuz> Kutuphane::oku(const std::string& yol, const std::string& kok,
                                const std::optional<std::string>& gercekKok, std::int64_t boyut,
                                double zaman) {
  return yuzleriOku(yol, kok, gercekKok, boyut, zaman).yuzler;
}

OkunanDosya yuzleriOku(const std::string& yol, const std::string& kok,
                       const std::optional<std::string>& gercekKok, std::int64_t boyut,
                       double zaman) {
  std::vector<platform::FontFace> yuzler = platform::FontFace::openAll(yol, YAZI_BOYU);
  if (yuzler.empty()) return {};

  const std::filesystem::path dosya(yol);
  std::string uzanti = dosya.extension().string();
  if (!uzanti.empty()) uzanti.erase(0, 1);
  uzanti = asciiKucuk(uzanti);
  const bool ttc = uzanti == "ttc" || uzanti == "otc";
  const std::string grup = grupBul(yol, kok, gercekKok);

  OkunanDosya sonuc;
  sonuc.yuzler.reserve(yuzler.size());
  sonuc.guven.reserve(yuzler.size());
  for (const platform::FontFace& font : yuzler) {
    const std::string hamAile = kirp(font.familyName());
    std::string stil = kirp(font.styleName());
    if (stil.empty()) stil = "Regular";

    // Capitals-only faces have no lower-case letters to miss.
    const bool buyukHarfli = glifBos(font, U'a') && !glifBos(font, U'A');
    std::string eksik;
    std::size_t eksikSayisi = 0;
    for (char32_t harf : TR_HARFLER) {
      if (buyukHarfli && u_islower(static_cast<UChar32>(harf))) continue;
      if (glifBos(font, harf)) {
        eksik += utf8(harf);
        ++eksikSayisi;
      }
    }

    Yuz y;
    y.id = 0;
    y.kok = kok;
    y.grup = grup;
    y.aile = hamAile.empty() ? dosya.stem().string() : hamAile;
    y.stil = stil;
    y.ps = font.postScriptName();
    y.tamAd = kirp(font.fullName());
    y.yol = yol;
    y.tr = eksikSayisi == 0 ? "tam" : eksikSayisi <= KISMI_SINIRI ? "kısmi" : "yok";
    y.eksik = eksik;
    TurKarari karar = turKarari(font, hamAile);
    y.tur = std::move(karar.tur);
    y.ttc = ttc;
    y.boyut = boyut;
    y.zaman = zaman;
    y.tipAile = kirp(font.typographicFamily());
    // A named instance's style is its own; the subfamily record is the
    // default instance's.
    if (!y.tipAile.empty() && !font.isNamedInstance()) y.tipStil = kirp(font.typographicStyle());
    KendiOrnegi kendi = kendiOrnegi(font);
    y.ornek = std::move(kendi.ornek);
    y.yazi = std::move(kendi.yazi);
    sonuc.yuzler.push_back(std::move(y));
    sonuc.guven.push_back(karar.guven);
  }
  return sonuc;
}

std::string Kutuphane::tur(const platform::FontFace& font, const std::string& aile) {
  return turKarari(font, aile).tur;
}

}  // namespace glifora
