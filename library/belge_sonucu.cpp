/*
 * Has the library match a document's fonts, puts the outcome in a JSON record, and on request
 * hands the matched ids back for activation.
 */
#include "library/belge_sonucu.hpp"

#include <algorithm>
#include <filesystem>

namespace glifora {

nlohmann::json belgeSonucu(Kutuphane& kutuphane, const std::string& yol, bool etkinlestir) {
  const std::filesystem::path p(yol);
  nlohmann::json sonuc = {{"dosya", p.filename().string()}};
  const auto fontlar = kutuphane.dosyadakiFontlar(yol);
  if (!fontlar) {
    sonuc["hata"] = BELGE_OKUNAMADI;
    return sonuc;
  }
  sonuc["bulunan"] = fontlar->bulunan;
  sonuc["sistemde"] = fontlar->sistemde;
  sonuc["eksik"] = fontlar->eksik;
  if (!etkinlestir) return sonuc;

  std::vector<std::int64_t> idler;
  for (const auto& [ad, id] : fontlar->bulunan) idler.push_back(id);
  // Several spellings can map to one face; without this, a clashing face would be listed in
  // "cakisan" once per spelling.
  std::sort(idler.begin(), idler.end());
  idler.erase(std::unique(idler.begin(), idler.end()), idler.end());
  const std::string uzanti = Kutuphane::kucukHarf(p.extension().string());
  std::optional<std::string> zorla;
  if (uzanti == ".indd" || uzanti == ".indt") zorla = "kopya";
  const Kutuphane::Sonuc acilis = kutuphane.ac(idler, zorla);
  // Counts only faces newly opened by this call, since ac() skips ids already active.
  sonuc["acilan"] = acilis.acilan.size();
  sonuc["cakisan"] = acilis.cakisan;
  return sonuc;
}

}  // namespace glifora
