// The details of one library face as the page's details panel and
// `glifora-cli info --json` take them: the index record's identity and
// Turkish coverage beside what the font file says about itself.
//
// Keys (texts absent when the font has none; lists always present):
// "id", "aile", "stil", "tamAd", "ps", "tipAile", "tipStil", "surum",
// "tasarimci", "tasarimciAdres", "uretici", "satici", "telif", "lisans",
// "lisansAdres", "aciklama", "yol", "bicim", "koleksiyonSirasi" (in
// collections only), "degisken", "boyut", "glifSayisi", "birimEm",
// "yazilar" [{"kod", "ad", "sayi"}], "bloklar" [{"ad", "sayi"}], "tr",
// "eksik", "diller", "ozellikler", "eksenler" [{"etiket", "ad", "en",
// "varsayilan", "cok"}], "ornekler" [{"ad", "koordinatlar": {tag: value}}].
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "library/kayitlar.hpp"

namespace glifora {

inline constexpr const char* YUZ_BULUNAMADI = "Font bulunamadı.";
inline constexpr const char* YUZ_OKUNAMADI = "Font dosyası okunamadı.";

// The face's place in its file by its PostScript name; the first face when
// the file no longer holds one of that name.
long yuzSirasi(const Yuz& y);

// Nothing for a tombstone or a face whose file cannot be read now.
std::optional<nlohmann::json> yuzBilgisi(const Yuz& y);

// Glyphs `bas` … `bas` + `adet` − 1 of the face (at most 1024, cut at its
// glyph count): {"toplam": glyph count, "glifler": [{"gid", "ad" (absent
// when the font names no glyphs), "kodlar": [code points], "adlar":
// [Unicode names]}]}. Nothing as for yuzBilgisi.
std::optional<nlohmann::json> yuzGlifleri(const Yuz& y, std::int64_t bas, std::int64_t adet);

}  // namespace glifora
