#include "app/acicilar.hpp"

#include <filesystem>

#include "platform/desktop/applications.hpp"
#include "platform/places.hpp"

namespace glifora {
namespace fs = std::filesystem;

const char* const KENDI_KIMLIGI = "com.ardenmoor.glifora.desktop";

const std::vector<BelgeGrubu>& gruplar() {
  static const std::vector<BelgeGrubu> GRUPLAR = {
      {"ps",
       "Photoshop · .psd .psb",
       {"psd", "psb"},
       {"image/vnd.adobe.photoshop", "image/x-photoshop-large"},
       "com.adobe.Photoshop"},
      {"ai",
       "Illustrator · .ai .eps",
       {"ai", "eps"},
       {"application/illustrator", "image/x-eps"},
       "com.adobe.illustrator"},
      {"id",
       "InDesign · .indd",
       {"indd", "indt"},
       {"application/x-indesign"},
       "com.adobe.InDesign"},
  };
  return GRUPLAR;
}

namespace {

const BelgeGrubu* turGrubu(const std::string& tur) {
  for (const BelgeGrubu& g : gruplar()) {
    if (g.tur == tur) return &g;
  }
  return nullptr;
}

const BelgeGrubu* uzantiGrubu(const std::string& yol) {
  std::string uzanti = fs::path(yol).extension().string();
  if (uzanti.empty()) return nullptr;
  uzanti.erase(0, 1);
  for (char& c : uzanti) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  for (const BelgeGrubu& g : gruplar()) {
    for (const std::string& u : g.uzantilar) {
      if (u == uzanti) return &g;
    }
  }
  return nullptr;
}

std::string adobeKimligi(const BelgeGrubu& g) { return g.adobe + ".desktop"; }

bool adobeKurulu(const BelgeGrubu& g) {
  return platform::installedApplication(adobeKimligi(g)).has_value();
}

// The first application for the type other than Glifora.
std::optional<std::string> baskaUygulama(const std::vector<platform::Application>& uygulamalar) {
  for (const platform::Application& a : uygulamalar) {
    if (a.id != KENDI_KIMLIGI) return a.id;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> adobeUygulamasi(const std::string& yol) {
  if (const BelgeGrubu* g = uzantiGrubu(yol); g && adobeKurulu(*g)) return adobeKimligi(*g);
  return baskaUygulama(platform::applicationsForFile(yol));
}

void adobedeAc(const std::vector<std::string>& yollar) {
  for (const std::string& yol : yollar) {
    if (auto uygulama = adobeUygulamasi(yol)) platform::launchApplication(*uygulama, yol);
  }
}

nlohmann::json aciciDurumu() {
  nlohmann::json durum = nlohmann::json::array();
  for (const BelgeGrubu& g : gruplar()) {
    std::optional<platform::Application> simdiki;
    if (platform::mimeTypeKnown(g.tipler.front())) {
      simdiki = platform::defaultApplicationForType(g.tipler.front());
    }
    durum.push_back({{"tur", g.tur},
                     {"ad", g.ad},
                     {"acik", simdiki && simdiki->id == KENDI_KIMLIGI},
                     {"simdiki", simdiki ? simdiki->name : ""},
                     {"adobeVar", adobeKurulu(g)}});
  }
  return durum;
}

std::optional<std::string> aciciRetNedeni(const std::string& tur, bool acik) {
  const BelgeGrubu* g = turGrubu(tur);
  if (!g) return std::nullopt;
  if (!platform::mimeTypeKnown(g->tipler.front())) {
    return "Bu sistem " + g->tipler.front() + " türünü tanımıyor; açıcısı değiştirilemedi.";
  }
  std::optional<platform::Application> simdiki = platform::defaultApplicationForType(g->tipler.front());
  const bool bizde = simdiki && simdiki->id == KENDI_KIMLIGI;
  if (bizde == acik) return std::nullopt;
  if (acik && !platform::installedApplication(KENDI_KIMLIGI)) {
    return "Masaüstü bu programı tanımıyor (masaüstü kaydı yok); sistem onu açıcı yapmadı.";
  }
  return "Sistem açıcıyı değiştirmedi: " + (platform::configHome() / "mimeapps.list").string() +
         " yazılamadı.";
}

void aciciYaz(const std::string& tur, bool acik) {
  const BelgeGrubu* g = turGrubu(tur);
  if (!g) return;
  bool adobe = !acik && adobeKurulu(*g);
  for (const std::string& tip : g->tipler) {
    // A type this system does not know would only leave a dead line in
    // mimeapps.list.
    if (!platform::mimeTypeKnown(tip)) continue;
    if (acik) {
      platform::setDefaultApplicationForType(KENDI_KIMLIGI, tip);
    } else if (adobe) {
      platform::setDefaultApplicationForType(adobeKimligi(*g), tip);
    } else if (auto baska = baskaUygulama(platform::applicationsForType(tip))) {
      // Linux has no Adobe application, yet switching the opener off must
      // still take Glifora out: the type goes to the next application the
      // desktop has for it.
      platform::setDefaultApplicationForType(*baska, tip);
    } else {
      // Nothing else opens the type. Glifora's desktop entry declares it, so
      // the desktop would go on picking Glifora unless it is taken off the
      // type for this user (after its explicit default is dropped, which the
      // removal leaves standing).
      platform::resetTypeAssociations(tip);
      platform::removeApplicationForType(KENDI_KIMLIGI, tip);
    }
  }
}

}  // namespace glifora
