/*
 * Two jobs meet here: picking Turkish or English, and looking up the English form of a Turkish
 * text. The texts themselves are the lookup keys, and those that contain the program's name with a
 * suffix are put together by adEki while the table is being built. The suffix comes from the
 * name's code points, lower-cased the Turkish way, since vowel harmony cannot be read from UTF-8
 * bytes. L consults the table only while ARAYUZ_EN is set.
 */
#include "app/dil.hpp"

#include <algorithm>
#include <cctype>

#include "platform/user_language.hpp"

namespace glifora {

bool ARAYUZ_EN = false;

namespace {

// The code points of a UTF-8 text; a malformed byte stands for itself.
std::u32string kodNoktalari(const std::string& s) {
  std::u32string c;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // How many bytes follow the lead byte; -1 marks a byte that cannot start a sequence. A
    // sequence cut off by the end of the text is also taken byte by byte, so s[i + j] below stays
    // in range.
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size()) {
      c.push_back(b);
      ++i;
      continue;
    }
    // The mask drops the length bits of the lead byte. For "ı" (C4 B1), n is 1: C4 & 1F gives 4,
    // and (4 << 6) | 31 gives 131 hex, the code point of ı.
    char32_t k = n == 0 ? b : b & (0x3F >> n);
    for (int j = 1; j <= n; ++j) k = (k << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
    c.push_back(k);
    i += n + 1;
  }
  return c;
}

char32_t kucuk(char32_t c) {
  switch (c) {
    case U'I': return U'ı';
    case U'İ': return U'i';
    case U'Ö': return U'ö';
    case U'Ü': return U'ü';
    case U'Ç': return U'ç';
    case U'Ş': return U'ş';
    default: return c < 0x80 ? static_cast<char32_t>(std::tolower(static_cast<int>(c))) : c;
  }
}

}  // namespace

std::string adEki(const std::string& ad, Hal hal) {
  const std::u32string kalin = U"aıou", ince = U"eiöü", yuvarlak = U"ouöü";
  const std::u32string sert = U"fstkçşhp";
  std::u32string c = kodNoktalari(ad);
  while (!c.empty() && (c.back() == U' ' || c.back() == U'.')) c.pop_back();
  // The last vowel decides; a name without one is read as front-vowelled.
  char32_t unlu = U'e';
  for (auto it = c.rbegin(); it != c.rend(); ++it) {
    char32_t k = kucuk(*it);
    if (kalin.find(k) != std::u32string::npos || ince.find(k) != std::u32string::npos) {
      unlu = k;
      break;
    }
  }
  const bool arka = kalin.find(unlu) != std::u32string::npos;
  const bool yuvarlak_ = yuvarlak.find(unlu) != std::u32string::npos;
  // "Font" has the back, rounded vowel o and ends in the hard t, giving "Font'u" and "Font'tan".
  // An empty name counts as ending in e, giving "'yi" and "'den".
  const char32_t son = c.empty() ? U'e' : kucuk(c.back());
  const bool unluyleBiter = kalin.find(son) != std::u32string::npos || ince.find(son) != std::u32string::npos;
  std::string ek;
  if (hal == Hal::Belirtme) {
    if (unluyleBiter) ek = "y";
    ek += arka ? (yuvarlak_ ? "u" : "ı") : (yuvarlak_ ? "ü" : "i");
  } else {
    ek = sert.find(son) != std::u32string::npos ? "t" : "d";
    ek += arka ? "an" : "en";
  }
  // The suffix goes on the name as given: trailing spaces and dots were dropped only from the copy
  // used to choose it.
  return ad + "'" + ek;
}

// Callers must build the same key byte for byte, and a %d has to stand in both languages because
// the caller fills it in after the lookup.
const std::map<std::string, std::string> EN_METIN = {
    {std::string(AD) + " Hakkında", "About Glifora"},
    {"Ayarlar…", "Settings…"},
    {adEki(AD, Hal::Belirtme) + " Gizle", "Hide Glifora"},
    {adEki(AD, Hal::Ayrilma) + " Çık", "Quit Glifora"},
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
    {adEki(AD, Hal::Belirtme) + " Applications klasörüne taşı",
     "Move Glifora to your Applications folder"},
    {std::string(AD) + " şu an indirilen diskin içinden çalışıyor. Düzgün çalışması için " +
         adEki(AD, Hal::Ayrilma) + " çık, simgesini Applications klasörüne sürükle ve oradan aç.",
     "Glifora is running from the downloaded disk image. To work properly, quit Glifora, drag "
     "its icon into the Applications folder and open it from there."},
    {"Çık", "Quit"},
    {"Yine de devam et", "Continue anyway"},
    {"Bulunamadı: ", "Not found: "},
    // The file choosers' cancel button, which would otherwise follow the
    // desktop's language rather than the program's.
    {"Vazgeç", "Cancel"},
};

std::string etkinDil(const std::string& dil, const std::vector<std::string>& tercihler,
                     const std::string& bolge) {
  // Any other setting, such as "" or "de", counts as no choice.
  if (dil == "tr" || dil == "en") return dil;
  for (std::string t : tercihler) {
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The hyphen matters: "az-tr" counts as Turkish, "str" does not.
    if (t.starts_with("tr") || t.ends_with("-tr")) return "tr";
  }
  // The region is asked only after no preferred language was Turkish.
  if (bolge == "TR") return "tr";
  return "en";
}

std::string etkinDil(const std::string& dil) {
  // Tested here as well so that an explicit choice does not query the platform.
  if (dil == "tr" || dil == "en") return dil;
  return etkinDil(dil, platform::preferredLanguages(), platform::userRegion());
}

std::string L(const std::string& metin) {
  if (!ARAYUZ_EN) return metin;
  auto it = EN_METIN.find(metin);
  return it == EN_METIN.end() ? metin : it->second;
}

}  // namespace glifora
