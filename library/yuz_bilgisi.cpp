/*
 * Builds the JSON for one face by joining its index record with what the platform readers find in
 * the font file. Both builders refuse a tombstone before touching the file, then find the face's
 * index by PostScript name, so details and glyphs speak of the same face. Nothing is cached here:
 * each call reads the file again, and a failed read gives no object at all rather than a partial
 * one.
 */
#include "library/yuz_bilgisi.hpp"

#include "platform/face_details.hpp"
#include "platform/font_file.hpp"
#include "platform/glyph_list.hpp"

namespace glifora {

using Json = nlohmann::json;

// Index 0 is also what a file that holds a single face needs, so a failed name lookup still leads
// to a face.
long yuzSirasi(const Yuz& y) { return platform::faceIndexNamed(y.yol, y.ps).value_or(0); }

std::optional<Json> yuzBilgisi(const Yuz& y) {
  if (y.olu()) return std::nullopt;
  const std::optional<platform::FaceDetails> d = platform::readFaceDetails(y.yol, yuzSirasi(y));
  if (!d) return std::nullopt;
  Json b = Json::object();
  // Leaves the key out when the text is empty, so a reader tests for the key and not for "". Keys
  // set directly on `b` are present even when their value is empty or zero.
  auto metin = [&](const char* anahtar, const std::string& deger) {
    if (!deger.empty()) b[anahtar] = deger;
  };
  b["id"] = y.id;
  // A font without names is listed under the file's; so is it titled here.
  b["aile"] = d->family.empty() ? y.aile : d->family;
  b["stil"] = d->style.empty() ? y.stil : d->style;
  metin("tamAd", y.tamAd);
  metin("ps", y.ps);
  metin("tipAile", d->typographicFamily);
  metin("tipStil", d->typographicStyle);
  metin("surum", d->version);
  metin("tasarimci", d->designer);
  metin("tasarimciAdres", d->designerUrl);
  metin("uretici", d->manufacturer);
  metin("satici", d->vendorId);
  metin("telif", d->copyright);
  metin("lisans", d->licence);
  metin("lisansAdres", d->licenceUrl);
  metin("aciklama", d->description);
  b["yol"] = y.yol;
  metin("bicim", d->format);
  // Tests that the optional is set, not its number, so index 0, the first face of a collection, is
  // still written.
  if (d->collectionIndex) b["koleksiyonSirasi"] = *d->collectionIndex;
  b["degisken"] = d->variable;
  b["boyut"] = d->fileSize;
  b["glifSayisi"] = d->glyphCount;
  b["birimEm"] = d->unitsPerEm;
  // Starts as an explicit array because a default Json is null: a face without scripts must give
  // [] here. The other lists below do the same.
  Json yazilar = Json::array();
  for (const platform::CharacterCount& s : d->scripts) {
    yazilar.push_back({{"kod", s.code}, {"ad", s.name}, {"sayi", s.count}});
  }
  b["yazilar"] = std::move(yazilar);
  Json bloklar = Json::array();
  for (const platform::CharacterCount& s : d->blocks) bloklar.push_back({{"ad", s.name}, {"sayi", s.count}});
  b["bloklar"] = std::move(bloklar);
  // These two come from the index record, not from the file just read, so they are as old as the
  // last time the record was made.
  b["tr"] = y.tr;
  b["eksik"] = y.eksik;
  b["diller"] = d->languages;
  b["ozellikler"] = d->features;
  Json eksenler = Json::array();
  for (const platform::FaceAxis& e : d->axes) {
    eksenler.push_back({{"etiket", e.tag}, {"ad", e.name}, {"en", e.minimum},
                        {"varsayilan", e.defaultValue}, {"cok", e.maximum}});
  }
  b["eksenler"] = std::move(eksenler);
  Json ornekler = Json::array();
  for (const platform::FaceInstance& o : d->instances) {
    // An explicit object for the same reason: an instance without coordinates gives {} and not
    // null.
    Json koordinatlar = Json::object();
    for (const auto& [etiket, deger] : o.coordinates) koordinatlar[etiket] = deger;
    ornekler.push_back({{"ad", o.name}, {"koordinatlar", std::move(koordinatlar)}});
  }
  b["ornekler"] = std::move(ornekler);
  return b;
}

std::optional<Json> yuzGlifleri(const Yuz& y, std::int64_t bas, std::int64_t adet) {
  if (y.olu()) return std::nullopt;
  const std::optional<platform::GlyphList> liste = platform::listGlyphs(y.yol, yuzSirasi(y), bas, adet);
  if (!liste) return std::nullopt;
  Json glifler = Json::array();
  for (const platform::GlyphEntry& g : liste->glyphs) {
    Json glif = {{"gid", g.id}};
    if (!g.name.empty()) glif["ad"] = g.name;
    Json kodlar = Json::array();
    // Code points go out as plain numbers, so "A" is 65. A glyph that no character maps to keeps
    // an empty list.
    for (char32_t c : g.characters) kodlar.push_back(std::uint32_t(c));
    glif["kodlar"] = std::move(kodlar);
    glif["adlar"] = g.characterNames;
    glifler.push_back(std::move(glif));
  }
  // The total is the face's whole glyph count, not the length of this slice: asking for 100 glyphs
  // of a face with 3000 gives 3000 beside 100 entries, which lets the caller page on.
  return Json{{"toplam", liste->glyphCount}, {"glifler", std::move(glifler)}};
}

}  // namespace glifora
