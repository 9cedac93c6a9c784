#include "app/dil.hpp"

#include <algorithm>
#include <cctype>

#include "platform/user_language.hpp"

namespace glifora {

bool ARAYUZ_EN = false;

const std::map<std::string, std::string> EN_METIN = {
    {"Glifora Hakkında", "About Glifora"},
    {"Ayarlar…", "Settings…"},
    {"Glifora'u Gizle", "Hide Glifora"},
    {"Glifora'tan Çık", "Quit Glifora"},
    {"Düzen", "Edit"},
    {"Geri Al", "Undo"},
    {"Kes", "Cut"},
    {"Kopyala", "Copy"},
    {"Yapıştır", "Paste"},
    {"Tümünü Seç", "Select All"},
    {"Ara", "Find"},
    {"Dosya", "File"},
    {"Dosyanın Fontlarını Aç…", "Activate Fonts from File…"},
    {"Klasörleri Yeniden Tara", "Rescan Folders"},
    {"Açık Fontların Hepsini Kapat", "Deactivate All Fonts"},
    {"Pencereyi Kapat", "Close Window"},
    {"Klasörü ekle", "Add Folder"},
    {"Fontlarının durduğu klasörü seç. Dosyalar yerinden oynamaz.",
     "Choose the folder where your fonts are. Files stay where they are."},
    {"Benzerini bul", "Find Similar"},
    {"Yazısına benzeyen fontları bulmak istediğin görseli seç.",
     "Choose an image to find fonts similar to its text."},
    {"Fontlarını aç", "Activate Fonts"},
    {".ai, .psd, .indd, .pdf ya da .eps dosyası seç: kullandığı fontlar açılır.",
     "Choose an .ai, .psd, .indd, .pdf or .eps file to activate the fonts it uses."},
    {"Açılacak yeni font yok", "No new fonts to activate"},
    {"%d font açıldı", "%d fonts activated"},
    {"%d dosya", "%d files"},
    {"Glifora'u Applications klasörüne taşı", "Move Glifora to your Applications folder"},
    {"Glifora şu an indirilen diskin içinden çalışıyor. Düzgün çalışması için Glifora'tan çık, "
     "simgesini Applications klasörüne sürükle ve oradan aç.",
     "Glifora is running from the downloaded disk image. To work properly, quit Glifora, drag "
     "its icon into the Applications folder and open it from there."},
    {"Çık", "Quit"},
    {"Yine de devam et", "Continue anyway"},
    {"Bulunamadı: ", "Not found: "},
};

std::string etkinDil(const std::string& dil, const std::vector<std::string>& tercihler,
                     const std::string& bolge) {
  if (dil == "tr" || dil == "en") return dil;
  for (std::string t : tercihler) {
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t.starts_with("tr") || t.ends_with("-tr")) return "tr";
  }
  if (bolge == "TR") return "tr";
  return "en";
}

std::string etkinDil(const std::string& dil) {
  if (dil == "tr" || dil == "en") return dil;
  return etkinDil(dil, platform::preferredLanguages(), platform::userRegion());
}

std::string L(const std::string& metin) {
  if (!ARAYUZ_EN) return metin;
  auto it = EN_METIN.find(metin);
  return it == EN_METIN.end() ? metin : it->second;
}

}  // namespace glifora
