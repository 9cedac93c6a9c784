// One document's fonts read, matched and (when asked) activated, as the
// record the page and the command line show: {"dosya", "bulunan",
// "sistemde", "eksik"} plus "acilan" (a count) and "cakisan" after an
// activation, or {"dosya", "hata"} when the document cannot be read.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "library/kutuphane.hpp"

namespace glifora {

inline constexpr const char* BELGE_OKUNAMADI = "Dosya okunamadı.";

// InDesign keeps its own font cache and sees only copied fonts, so its
// documents activate by "kopya" whatever the settings say; others use the
// settings' method.
nlohmann::json belgeSonucu(Kutuphane& kutuphane, const std::string& yol, bool etkinlestir);

}  // namespace glifora
