// The search result in the form the page and `glifora-cli find --json` take:
// the recognised text, the two crops as PNG data addresses, the library faces
// and the web families with their previews.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "finder/bufont.hpp"

namespace glifora {

inline constexpr const char* GORSEL_OKUNAMADI = "Görsel okunamadı.";
inline constexpr const char* YAZI_BULUNAMADI =
    "Görselde okunabilir bir yazı bulunamadı. Yazıya yakın kırpıp yeniden dene.";
// The page's text field gives the search at most this many characters.
inline constexpr std::size_t ARAMA_METNI_SINIRI = 60;
// A DaFont family's page: this address, its page name and ".font".
inline constexpr const char* DAFONT_ADRESI = "https://www.dafont.com/";

// What the result needs of the web sources. Each reader gives nothing for an
// index (or a source) it cannot read, and that candidate is left out; readers
// that are not set read nothing.
struct WebKaynaklari {
  // A family of the outline catalog of source 0 ("gf") or 1 ("kt").
  struct Aile {
    std::string aile;
    std::string tur;  // style class
    std::int64_t agirlik = 400;
    std::optional<BuFont::Png> onizleme;  // the family drawing the recognised text
    std::vector<std::string> bilgi;       // source 1: source name and link, when known
  };
  std::function<std::optional<Aile>(std::int64_t kaynak, std::int64_t no, const std::string& metin)>
      katalog;
  // The information row of a DaFont family: name, page name, category, ...
  std::function<std::optional<std::vector<std::string>>(std::int64_t no)> dafont;
};

// The readers of the sources through the finder: for the catalog sources 0
// and 1 name, style class, weight, the preview (only when `onizlemeli`) and,
// for source 1, its information row; for source 2 the DaFont index's row.
WebKaynaklari katalogKaynaklari(BuFont& bufont, bool onizlemeli = true);

// "data:image/png;base64," and the Base64 text of the PNG; the prefix alone
// without one.
std::string pngAdresi(const std::optional<BuFont::Png>& png);

// Lower-cased family names of the live faces, and the family folder of every
// live face under ".../Google Fonts/" (where downloads land).
std::set<std::string> bilinenAileler(const std::vector<Yuz>& yuzler);

// The result object: "metin", "kirpik", "kirpikSiki", "adaylar" ([id, score]
// best first) and "web" (one object per readable web candidate, in order).
nlohmann::json bufontYaniti(const BuFont::Sonuc& sonuc, const std::vector<Yuz>& yuzler,
                            const WebKaynaklari& kaynaklar = {});

}  // namespace glifora
