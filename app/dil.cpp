/*
 * Turns Turkish interface texts into English and works out which of the two languages applies. L
 * is the way in: with ARAYUZ_EN on it looks a text up in EN_METIN, first as a whole, then against
 * the keys that hold placeholders. adEki adds Turkish case suffixes to a name and also builds some
 * of the table's keys, so a caller's text must be composed the same way to be found. etkinDil
 * returns a language code and leaves ARAYUZ_EN as it is.
 */
#include "app/dil.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/desktop/user_language.hpp"

namespace glifora {

// Read by L on each call, so a change affects only the texts asked for afterwards.
bool ARAYUZ_EN = false;

namespace {

// The code points of a UTF-8 text; a malformed byte stands for itself.
std::u32string kodNoktalari(const std::string& s) {
  std::u32string c;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow: 0xC4 >> 5 is 6, so one does. A stray
    // continuation byte such as 0xB1 fits no case and gives -1.
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text is taken byte by byte, which keeps the loop below
    // from reading past the end.
    if (n < 0 || i + n >= s.size()) {
      c.push_back(b);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For ı (C4 B1) that is 4, and 4 << 6 | 0x31
    // gives 0x131.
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

// The last vowel picks the suffix's vowel and the last letter its consonant. "Glifora" ends in a,
// a back, unrounded vowel, so Belirtme gives "Glifora'yı" and Ayrilma "Glifora'dan". Trailing
// spaces and dots are ignored for the choice but stay in the result.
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
  // An empty name counts as ending in e, which gives 'yi or 'den.
  const char32_t son = c.empty() ? U'e' : kucuk(c.back());
  const bool unluyleBiter = kalin.find(son) != std::u32string::npos || ince.find(son) != std::u32string::npos;
  std::string ek;
  if (hal == Hal::Belirtme) {
    if (unluyleBiter) ek = "y";
    ek += arka ? (yuvarlak_ ? "u" : "ı") : (yuvarlak_ ? "ü" : "i");
  } else {
    // The d hardens to t after a voiceless consonant: "Photoshop" gives "Photoshop'tan".
    ek = sert.find(son) != std::u32string::npos ? "t" : "d";
    ek += arka ? "an" : "en";
  }
  return ad + "'" + ek;
}

// Keys must equal the Turkish text exactly, down to the ellipsis or a final space. Where a key
// holds placeholders, the English side needs them in the same order, because doldur fills them by
// position.
const std::map<std::string, std::string> EN_METIN = {
    // The menu bar.
    {"Dosya", "File"},
    {"Dosyanın Fontlarını Aç…", "Activate Fonts from File…"},
    {"Klasörleri Yeniden Tara", "Rescan Folders"},
    {"Açık Fontların Hepsini Kapat", "Deactivate All Fonts"},
    {"Pencereyi Kapat", "Close Window"},
    {"Çık", "Quit"},
    {"Düzen", "Edit"},
    {"Geri Al", "Undo"},
    {"Kes", "Cut"},
    {"Kopyala", "Copy"},
    {"Yapıştır", "Paste"},
    {"Tümünü Seç", "Select All"},
    {"Sil", "Delete"},
    {"Ara", "Find"},
    {"Ayarlar…", "Settings…"},
    {"Görünüm", "View"},
    {"Benzer Font Bul…", "Find Similar Fonts…"},
    {"Tüm Stilleri Göster", "Show Every Style"},
    {"Yardım", "Help"},
    {std::string(AD) + " Hakkında", "About Glifora"},
    // The About box.
    {"Fontları durdukları yerden açıp kapatan font yöneticisi.",
     "A font manager that activates and deactivates fonts where they are."},
    {"Lisans: GPL-3.0-or-later", "Licence: GPL-3.0-or-later"},
    {"Ana sayfa", "Home page"},
    {"Kapat", "Close"},
    // Panels.
    {"Klasörü ekle", "Add Folder"},
    {"Fontlarının durduğu klasörü seç. Dosyalar yerinden oynamaz.",
     "Choose the folder where your fonts are. Files stay where they are."},
    {"Benzerini bul", "Find Similar"},
    {"Yazısına benzeyen fontları bulmak istediğin görseli seç.",
     "Choose an image to find fonts similar to its text."},
    {"Fontlarını aç", "Activate Fonts"},
    {".ai, .psd, .indd, .pdf ya da .eps dosyası seç: kullandığı fontlar açılır.",
     "Choose an .ai, .psd, .indd, .pdf or .eps file to activate the fonts it uses."},
    // The choosers' cancel button, which would otherwise follow the
    // desktop's language rather than the program's.
    {"Vazgeç", "Cancel"},
    // Toasts.
    {"Açılacak yeni font yok", "No new fonts to activate"},
    {"%d font açıldı", "%d fonts activated"},
    {"%d dosya", "%d files"},
    {"Bulunamadı: ", "Not found: "},
    // The move warning.
    {adEki(AD, Hal::Belirtme) + " Applications klasörüne taşı",
     "Move Glifora to your Applications folder"},
    {std::string(AD) + " şu an indirilen diskin içinden çalışıyor. Düzgün çalışması için " +
         adEki(AD, Hal::Ayrilma) + " çık, simgesini Applications klasörüne sürükle ve oradan aç.",
     "Glifora is running from the downloaded disk image. To work properly, quit Glifora, drag "
     "its icon into the Applications folder and open it from there."},
    {"Yine de devam et", "Continue anyway"},
    // What the bridge and the page events report.
    {"Panoda görsel yok. Ekran görüntüsünü panoya kopyalayıp yeniden dene.",
     "No image on the clipboard. Copy a screenshot to the clipboard and try again."},
    {"Görsel okunamadı.", "The image could not be read."},
    {"Görselde okunabilir bir yazı bulunamadı. Yazıya yakın kırpıp yeniden dene.",
     "No readable text was found in the image. Crop it close to the text and try again."},
    {"Aile adı yok.", "No family name."},
    {"Kütüphane klasörüne ulaşılamıyor. Diski takıp yeniden dene.",
     "The library folder cannot be reached. Connect the disk and try again."},
    {"Dosya okunamadı.", "The file could not be read."},
    {"%s zaten eklenmiş %s klasörüyle iç içe; eklenmedi.",
     "%s is nested with %s, a folder already added; it was not added."},
    {"Google Fonts'ta %s bulunamadı.", "%s was not found on Google Fonts."},
    {"İnternete bağlanılamadı. Bağlantını kontrol edip yeniden dene.",
     "Could not connect to the internet. Check your connection and try again."},
    {"%s için indirilecek dosya yok.", "There are no files to download for %s."},
    {"Klasör oluşturulamadı: %s", "The folder could not be created: %s"},
    {"İndirme yarıda kaldı. Bağlantını kontrol edip yeniden dene.",
     "The download was interrupted. Check your connection and try again."},
    {"Bu sistem %s türünü tanımıyor; açıcısı değiştirilemedi.",
     "This system does not know the type %s; its opener could not be changed."},
    {"Masaüstü bu programı tanımıyor (masaüstü kaydı yok); sistem onu açıcı yapmadı.",
     "The desktop does not know this program (it has no desktop entry); the system did not "
     "make it the opener."},
    {"Sistem açıcıyı değiştirmedi: %s yazılamadı.",
     "The system did not change the opener: %s could not be written."},
    {"Program masaüstüne kaydedilemedi: %s okunamadı ya da yazılamadı; sistem onu açıcı "
     "yapmadı.",
     "The program could not be registered with the desktop: %s could not be read or written; "
     "the system did not make it the opener."},
    // The details of a face, its glyphs and the faces like it.
    {"Font bulunamadı.", "The font was not found."},
    {"Font dosyası okunamadı.", "The font file could not be read."},
    {"Benzer fontları bulmak için gereken ağ dosyası eksik.",
     "The network file needed to find similar fonts is missing."},
    {"Bu fontun benzerleri bulunamadı.", "No fonts like this one could be found."},
    // Shown when the file manager or the browser does not answer.
    {"Dosya yöneticisi açılamadı.", "No file manager could be opened."},
    {"Tarayıcı açılamadı.", "No web browser could be opened."},
    // A request whose handler failed unexpectedly.
    {"İstek yapılamadı.", "The request could not be carried out."},
};

// An explicit "tr" or "en" wins; with other values the system decides. One Turkish entry is enough
// wherever it stands in the list: {"en-US", "tr-TR"} gives "tr", and so does "en-TR" by its
// ending. The region counts only when no entry matches.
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
  // Tested here as well, so that an explicit choice is answered without asking the platform.
  if (dil == "tr" || dil == "en") return dil;
  return etkinDil(dil, platform::preferredLanguages(), platform::userRegion());
}

namespace {

// Whether `metin` from `m` on matches the pattern from `k` on; the parts
// that "%s" (one or more of anything) and "%d" (one or more digits) took
// are appended to `parcalar`.
bool uyar(std::string_view kalip, std::string_view metin, std::vector<std::string>& parcalar) {
  const auto yer = kalip.find('%');
  // Without a placeholder the rest must match in full. This ends the recursion and makes a closing
  // %s take everything up to the end of the text.
  if (yer == std::string_view::npos || yer + 1 >= kalip.size()) return kalip == metin;
  if (metin.substr(0, yer) != kalip.substr(0, yer)) return false;
  const char tur = kalip[yer + 1];
  if (tur != 's' && tur != 'd') return kalip == metin;
  const std::string_view kalan = kalip.substr(yer + 2);
  const std::string_view ic = metin.substr(yer);
  // Tries the shortest piece first and lengthens it until the rest matches. With "%d font açıldı"
  // and "12 font açıldı", "1" fails because "2" is left over, then "12" succeeds. Each failed try
  // takes its piece back, so parcalar is unchanged when the result is false.
  for (std::size_t n = 1; n <= ic.size(); ++n) {
    if (tur == 'd' && !std::isdigit(static_cast<unsigned char>(ic[n - 1]))) break;
    parcalar.emplace_back(ic.substr(0, n));
    if (uyar(kalan, ic.substr(n), parcalar)) return true;
    parcalar.pop_back();
  }
  return false;
}

// The English form with its placeholders replaced by `parcalar`, in order.
std::string doldur(const std::string& bicim, const std::vector<std::string>& parcalar) {
  std::string sonuc;
  std::size_t i = 0;
  for (std::size_t p = 0; p < bicim.size(); ++p) {
    // A placeholder with no piece left for it is copied as it stands. Inserted pieces are not
    // scanned again, so a folder name that contains %s survives intact.
    if (bicim[p] == '%' && p + 1 < bicim.size() && (bicim[p + 1] == 's' || bicim[p + 1] == 'd') &&
        i < parcalar.size()) {
      sonuc += parcalar[i++];
      ++p;
    } else {
      sonuc += bicim[p];
    }
  }
  return sonuc;
}

}  // namespace

std::string L(const std::string& metin) {
  if (!ARAYUZ_EN) return metin;
  if (auto it = EN_METIN.find(metin); it != EN_METIN.end()) return it->second;
  // Messages such as those of aciciRetNedeni arrive with the MIME type or path already filled in,
  // so the whole-text lookup misses them. The pattern recovers that part and doldur puts it into
  // the English form. Keys are tried in the map's order and the first match wins; a text that
  // matches none stays Turkish.
  for (const auto& [tr, en] : EN_METIN) {
    if (tr.find('%') == std::string::npos) continue;
    std::vector<std::string> parcalar;
    if (uyar(tr, metin, parcalar)) return doldur(en, parcalar);
  }
  return metin;
}

}  // namespace glifora
