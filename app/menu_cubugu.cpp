#include "app/menu_cubugu.hpp"

#include "app/dil.hpp"

namespace glifora {

// The order and places of the GNOME and KDE guidelines: File ends with
// Quit, Preferences sit at the end of Edit, About is under Help.
std::vector<platform::Menu> menuCubugu() {
  using platform::MenuItem;
  const MenuItem ayrac{};
  return {
      {L("Dosya"),
       {{L("Dosyanın Fontlarını Aç…"), "dosyaAc", "<Primary>o"},
        {L("Klasörleri Yeniden Tara"), "yenidenTara", "<Primary>r"},
        ayrac,
        {L("Açık Fontların Hepsini Kapat"), "hepsiniKapat", ""},
        ayrac,
        {L("Pencereyi Kapat"), "pencereyiKapat", "<Primary>w"},
        {L("Çık"), "cik", "<Primary>q"}}},
      {L("Düzen"),
       {{L("Geri Al"), "geriAl", "<Primary>z"},
        ayrac,
        {L("Kes"), "kes", "<Primary>x"},
        {L("Kopyala"), "kopyala", "<Primary>c"},
        {L("Yapıştır"), "yapistir", "<Primary>v"},
        {L("Tümünü Seç"), "tumunuSec", "<Primary>a"},
        ayrac,
        {L("Ara"), "ara", "<Primary>f"},
        ayrac,
        {L("Ayarlar…"), "ayarlar", "<Primary>comma"}}},
      {L("Görünüm"),
       {{L("Tüm Stilleri Göster"), "hepsiniGoster", ""},
        {L("Benzer Font Bul…"), "bulucu", "<Primary><Shift>f"}}},
      {L("Yardım"), {{L(std::string(AD) + " Hakkında"), "hakkinda", ""}}},
  };
}

}  // namespace glifora
