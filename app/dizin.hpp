// The page index: everything the page draws, built from one library snapshot
// and one copy of the settings, and the script that sends a page event.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/kutuphane.hpp"

namespace glifora {

// What the index needs from outside the library.
struct DizinEki {
  std::string uygSurum;             // the application version
  std::optional<bool> girisBaslat;  // login item enabled; nothing without the service
  std::string dil;                  // effective interface language, "tr" or "en"
};

// The page index as JSON text. It is the largest reply by far (a row per
// face), so it is written straight to text instead of through a JSON tree.
// Besides the snapshot it reads the files of variable fonts (once while a
// file stays unchanged) for the design coordinates of their named instances.
std::string dizinMetni(const Kutuphane::Anlik& anlik, const Ayarlar& ayar, const DizinEki& ek);

// A script calling the page's `olay` with the name and a payload given as JSON
// text. Before the page's module has run (a file handed over at start is
// delivered as the page loads) the event waits in `window.olayKuyrugu`.
std::string olayBetigi(std::string_view ad, std::string_view yukJson);

}  // namespace glifora
