/*
 * Turns a finished font search into the JSON object handed to its consumers. bufontYaniti walks
 * the web candidates, sends each one to the row builder for its source, and drops those whose
 * reader returns nothing. The builders reach the web sources only through the callbacks in
 * WebKaynaklari, so a caller can supply its own or leave them unset; katalogKaynaklari makes the
 * ones backed by a live BuFont. Each surviving row is then marked with whether the library already
 * has that family, using the set built by bilinenAileler.
 */
#include "finder/bufont_yaniti.hpp"

#include "library/kutuphane.hpp"
#include "webcatalog/web_dizin.hpp"

namespace glifora {

using Json = nlohmann::json;

namespace {

constexpr std::int64_t KAYNAK_KATALOG = 1;
constexpr std::int64_t KAYNAK_DAFONT = 2;
// The slashes at both ends make this match a whole directory name, so "/My Google Fonts/" is not
// found.
const std::string GOOGLE_FONTS_PARCASI = "/Google Fonts/";

// Packs three bytes into 24 bits and emits four 6-bit digits. Missing bytes at the end count as
// zero and their digits become '='. For example, 'M', 'a' gives 0x4D6100, digits 19, 22 and 4,
// hence "TWE=".
std::string base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char ALFABE[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t a = bytes[i];
    const std::uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const std::uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const std::uint32_t n = (a << 16) | (b << 8) | c;
    out += ALFABE[(n >> 18) & 63];
    out += ALFABE[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? ALFABE[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? ALFABE[n & 63] : '=';
  }
  return out;
}

std::optional<Json> katalogSatiri(const BuFont::Sonuc::Web& w, const std::string& metin,
                                  const WebKaynaklari& kaynaklar) {
  if (!kaynaklar.katalog) return std::nullopt;
  std::optional<WebKaynaklari::Aile> aile = kaynaklar.katalog(w.kaynak, w.no, metin);
  if (!aile) return std::nullopt;
  Json satir = {{"no", w.no},
                {"aile", aile->aile},
                {"tur", aile->tur},
                {"agirlik", aile->agirlik},
                {"puan", w.puan},
                {"onizleme", pngAdresi(aile->onizleme)}};
  if (w.kaynak == KAYNAK_KATALOG) {
    // The information row may be absent or hold an empty name; either way the style class is shown
    // as the source below, and "tur" is blanked so it does not appear twice.
    const std::string kaynak = aile->bilgi.empty() ? "" : aile->bilgi[0];
    satir["katalog"] = true;
    satir["kaynak"] = kaynak.empty() ? aile->tur : kaynak;
    satir["link"] = aile->bilgi.size() > 1 ? aile->bilgi[1] : "";
    satir["tur"] = "";
  }
  return satir;
}

std::optional<Json> dafontSatiri(const BuFont::Sonuc::Web& w, const WebKaynaklari& kaynaklar) {
  if (!kaynaklar.dafont) return std::nullopt;
  std::optional<std::vector<std::string>> bilgi = kaynaklar.dafont(w.no);
  // Name, page name and category are all needed.
  if (!bilgi || bilgi->size() < 3) return std::nullopt;
  return Json{{"no", w.no},
              {"aile", (*bilgi)[0]},
              {"tur", ""},
              {"agirlik", 400},
              {"puan", w.puan},
              {"onizleme", ""},
              {"katalog", true},
              {"dafont", true},
              {"kaynak", "DaFont"},
              {"kategori", (*bilgi)[2]},
              {"link", DAFONT_ADRESI + (*bilgi)[1] + ".font"}};
}

}  // namespace

// The returned readers hold `bufont` by reference, so it must outlive them.
WebKaynaklari katalogKaynaklari(BuFont& bufont, bool onizlemeli) {
  WebKaynaklari k;
  k.katalog = [&bufont, onizlemeli](std::int64_t kaynak, std::int64_t no,
                                    const std::string& metin) -> std::optional<WebKaynaklari::Aile> {
    const BuFont::Dizin dizin = bufont.dizin(kaynak);
    if (!dizin || no < 0 || std::size_t(no) >= dizin->fontlar().size()) return std::nullopt;
    const WebDizin::Font& f = dizin->fontlar()[std::size_t(no)];
    WebKaynaklari::Aile aile{f.aile, f.tur, f.agirlik, std::nullopt, {}};
    if (onizlemeli) aile.onizleme = bufont.webOnizleme(no, metin, BuFont::ONIZLEME_BOYU, kaynak);
    if (kaynak == KAYNAK_KATALOG) {
      const auto& bilgi = bufont.katalogBilgi();
      // The lookup uses the exact family name. A family without a row keeps an empty `bilgi`,
      // which katalogSatiri accepts.
      if (const auto satir = bilgi.find(f.aile); satir != bilgi.end()) aile.bilgi = satir->second;
    }
    return aile;
  };
  k.dafont = [&bufont](std::int64_t no) -> std::optional<std::vector<std::string>> {
    const auto d = bufont.dafontD();
    // The bound is `d->n`, so this relies on `bilgi` holding at least that many rows.
    if (!d || no < 0 || no >= d->n) return std::nullopt;
    return d->bilgi[std::size_t(no)];
  };
  return k;
}

std::string pngAdresi(const std::optional<BuFont::Png>& png) {
  std::string adres = "data:image/png;base64,";
  if (png) adres += base64(*png);
  return adres;
}

std::set<std::string> bilinenAileler(const std::vector<Yuz>& yuzler) {
  std::set<std::string> aileler;
  for (const Yuz& yuz : yuzler) {
    // A deleted face must not make its family count as present.
    if (yuz.olu()) continue;
    aileler.insert(Kutuphane::kucukHarf(yuz.aile));
    const std::size_t yer = yuz.yol.find(GOOGLE_FONTS_PARCASI);
    if (yer == std::string::npos) continue;
    // The first non-empty path component after it: the family's folder.
    std::size_t bas = yer + GOOGLE_FONTS_PARCASI.size();
    while (bas < yuz.yol.size() && yuz.yol[bas] == '/') ++bas;
    const std::size_t son = yuz.yol.find('/', bas);
    // With no further slash, npos as the length takes the rest of the path. In "/f/Google
    // Fonts//kaligrafi/K.ttf" the match is at 2, `bas` moves from 16 to 17 and `son` is 26, giving
    // "kaligrafi".
    const std::string klasor = yuz.yol.substr(bas, son == std::string::npos ? son : son - bas);
    if (!klasor.empty()) aileler.insert(Kutuphane::kucukHarf(klasor));
  }
  return aileler;
}

Json bufontYaniti(const BuFont::Sonuc& sonuc, const std::vector<Yuz>& yuzler,
                  const WebKaynaklari& kaynaklar) {
  Json adaylar = Json::array();
  // `id` is not a string and `adaylar` is an array, so the braces append a two-element array, not
  // an object member.
  for (const auto& [id, puan] : sonuc.adaylar) adaylar.push_back({id, puan});

  Json web = Json::array();
  if (!sonuc.web.empty()) {
    // Built once for all rows, and only when there are web candidates to compare. Names on both
    // sides go through kucukHarf, so letter case does not matter.
    const std::set<std::string> bilinen = bilinenAileler(yuzler);
    for (const BuFont::Sonuc::Web& w : sonuc.web) {
      // Every source number other than KAYNAK_DAFONT goes to the catalog reader, which rejects
      // those it does not know by returning nothing.
      std::optional<Json> satir = w.kaynak == KAYNAK_DAFONT ? dafontSatiri(w, kaynaklar)
                                                            : katalogSatiri(w, sonuc.metin, kaynaklar);
      if (!satir) continue;
      (*satir)["var"] = bilinen.contains(Kutuphane::kucukHarf((*satir)["aile"].get<std::string>()));
      web.push_back(std::move(*satir));
    }
  }
  return Json{{"metin", sonuc.metin},
              {"metinGuveni", sonuc.metinGuveni},
              {"kirpik", pngAdresi(sonuc.kirpik)},
              {"kirpikSiki", pngAdresi(sonuc.siki)},
              {"adaylar", std::move(adaylar)},
              {"web", std::move(web)}};
}

}  // namespace glifora
