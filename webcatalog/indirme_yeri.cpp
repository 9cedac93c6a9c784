/*
 * Works out from names alone where a family is stored and which indexed faces lie there, without
 * touching the disk. indirmeKlasoru and indirilenYuzler must agree on the "Google Fonts/<aile>"
 * shape, or downloaded faces would not be found again.
 */
#include "webcatalog/indirme_yeri.hpp"

#include <algorithm>

namespace glifora {

bool indirilebilirAile(const std::string& aile) {
  // The explicit length 2 keeps the NUL in the set; without it the string would end after "/".
  return !aile.empty() && aile != "." && aile != ".." &&
         aile.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::optional<std::filesystem::path> indirmeKlasoru(const std::vector<std::string>& klasorler,
                                                    const std::set<std::string>& ulasilamayan,
                                                    const std::string& aile) {
  const auto ulasilan = std::find_if(klasorler.begin(), klasorler.end(),
                                     [&](const std::string& k) { return !ulasilamayan.contains(k); });
  if (ulasilan == klasorler.end()) return std::nullopt;
  return std::filesystem::path(*ulasilan) / "Google Fonts" / aile;
}

std::vector<std::int64_t> indirilenYuzler(const std::vector<Yuz>& yuzler, const std::string& aile) {
  // The closing slash keeps "Foo" from matching the folder "Foo Bar".
  const std::string parca = "/Google Fonts/" + aile + "/";
  std::vector<std::int64_t> idler;
  for (const Yuz& yuz : yuzler) {
    if (!yuz.olu() && yuz.yol.find(parca) != std::string::npos) idler.push_back(yuz.id);
  }
  return idler;
}

}  // namespace glifora
