/*
 * Builds the menu bar as plain data, each entry pairing a label with an action name and a
 * shortcut. Labels are looked up during the call, so a result made earlier keeps its old language.
 */
#include "app/menu_cubugu.hpp"

#include "app/dil.hpp"

namespace glifora {

// The case suffix joins AD before the lookup, so L gets the finished phrase, such as "Glifora'yı
// Gizle", as its key.
std::vector<platform::Menu> menuCubugu() {
  using platform::MenuItem;
  // The empty label marks a separator.
  const MenuItem ayrac{};
  return {
      {AD,
       {{L(std::string(AD) + " Hakkında"), "hakkinda", ""},
        ayrac,
        {L("Ayarlar…"), "ayarlar", "<Primary>comma"},
        ayrac,
        {L(adEki(AD, Hal::Belirtme) + " Gizle"), "gizle", "<Primary>h"},
        {L(adEki(AD, Hal::Ayrilma) + " Çık"), "cik", "<Primary>q"}}},
      {L("Düzen"),
       {{L("Geri Al"), "geriAl", "<Primary>z"},
        {L("Kes"), "kes", "<Primary>x"},
        {L("Kopyala"), "kopyala", "<Primary>c"},
        {L("Yapıştır"), "yapistir", "<Primary>v"},
        {L("Tümünü Seç"), "tumunuSec", "<Primary>a"},
        ayrac,
        {L("Ara"), "ara", "<Primary>f"}}},
      {L("Dosya"),
       {{L("Dosyanın Fontlarını Aç…"), "dosyaAc", "<Primary>o"},
        {L("Klasörleri Yeniden Tara"), "yenidenTara", "<Primary>r"},
        ayrac,
        {L("Açık Fontların Hepsini Kapat"), "hepsiniKapat", ""},
        {L("Pencereyi Kapat"), "pencereyiKapat", "<Primary>w"}}},
  };
}

}  // namespace glifora
