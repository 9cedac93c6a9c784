/*
 * Settles a face's style class, then evens the classes out over its family. The face's flags and
 * names are asked first, and the classifier runs only when they give no answer. The confidence
 * returned beside a class carries into the family vote: a face without one neither counts nor
 * changes. Run the vote on the full list, since each sum needs the whole family.
 */
#include "library/tur.hpp"

#include <algorithm>
#include <unordered_map>

#include "library/kutuphane.hpp"
#include "platform/font_file.hpp"

namespace glifora {

namespace {

constexpr std::size_t OS2_EN_AZ = 42;  // through the end of the PANOSE block
constexpr std::size_t OS2_SINIF = 30;  // high byte of sFamilyClass
constexpr std::size_t OS2_PANOSE_AILE = 32;
constexpr std::uint8_t SINIF_SEMBOL = 12;
constexpr std::uint8_t PANOSE_LATIN_SEMBOL = 5;

}  // namespace

std::optional<std::string> kesinTur(const platform::FontFace& font, const std::string& aile) {
  if (font.isFixedWidth()) return "mono";
  const std::vector<std::uint8_t> os2 = font.table(platform::tableTag('O', 'S', '/', '2'));
  // The size test comes first, so neither byte is read past the end of a short table.
  if (os2.size() >= OS2_EN_AZ &&
      (os2[OS2_SINIF] == SINIF_SEMBOL || os2[OS2_PANOSE_AILE] == PANOSE_LATIN_SEMBOL)) {
    return "simge";
  }
  // Asked after the symbol test, so a symbol font with "mono" in its family name stays "simge".
  if (Kutuphane::kucukHarf(aile).find("mono") != std::string::npos) return "mono";
  return std::nullopt;
}

TurKarari turKarari(const platform::FontFace& font, const std::string& aile) {
  if (auto kesin = kesinTur(font, aile)) return {*kesin, std::nullopt};
  Ozellik::Stil stil = Ozellik::stil(font);
  // An italic that looks like handwriting may be the italic of a text family;
  // the scan lets the family decide.
  if (stil.etiket == "yazi" && font.isItalic()) stil.etiket = "yazi?";
  return {std::move(stil.etiket), stil.olasilik};
}

std::optional<Ozellik::Olasilik> kayitliGuven(const std::string& tur) {
  if (tur != "sans" && tur != "serif" && tur != "yazi") return std::nullopt;
  Ozellik::Olasilik o{};
  o[Ozellik::sinifSirasi(tur)] = 1;
  return o;
}

void aileTurleriniBelirle(std::vector<Yuz>& yuzler,
                          const std::vector<std::optional<Ozellik::Olasilik>>& guven) {
  auto anahtar = [](const Yuz& y) { return y.kok + "|" + y.aile; };
  std::unordered_map<std::string, Ozellik::Olasilik> toplam;
  for (std::size_t i = 0; i < yuzler.size() && i < guven.size(); ++i) {
    if (!guven[i]) continue;
    // A family's first face starts its sums from zeros. Two faces at {0.40, 0.35, 0.25, 0} and one
    // at {0.02, 0.95, 0.03, 0} reach 0.82 for the first class and 1.65 for the second, so all
    // three take the second.
    auto& t = toplam.try_emplace(anahtar(yuzler[i])).first->second;
    for (std::size_t k = 0; k < t.size(); ++k) t[k] += (*guven[i])[k];
  }
  for (std::size_t i = 0; i < yuzler.size() && i < guven.size(); ++i) {
    if (!guven[i]) continue;
    const auto& t = toplam.at(anahtar(yuzler[i]));
    yuzler[i].tur = Ozellik::SINIFLAR[std::max_element(t.begin(), t.end()) - t.begin()];
  }
}

}  // namespace glifora
