#include "app/dil.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace glifora {
namespace {

TEST(Dil, EffectiveLanguage) {
  using Liste = std::vector<std::string>;
  // Each row holds the setting, the preferred languages, the region and the expected result.
  const std::tuple<std::string, Liste, std::string, std::string> durumlar[] = {
      {"tr", {"en-US"}, "US", "tr"},        {"en", {"tr-TR"}, "TR", "en"},
      {"", {"en-US", "tr-TR"}, "US", "tr"}, {"", {"en-US", "TR"}, "US", "tr"},
      {"", {"az-tr"}, "US", "tr"},          {"", {"en-US"}, "TR", "tr"},
      {"", {"en-US"}, "DE", "en"},          {"", {}, "", "en"},
      {"de", {"de-DE"}, "DE", "en"},        {"", {"str"}, "", "en"},
  };
  for (const auto& [dil, tercihler, bolge, beklenen] : durumlar) {
    EXPECT_EQ(etkinDil(dil, tercihler, bolge), beklenen) << dil << " " << bolge;
  }
}

TEST(Dil, FromTheEnvironment) {
  const char* adlar[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* a : adlar) ::unsetenv(a);
  ::setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(etkinDil(""), "en");
  ::setenv("LANGUAGE", "en_GB:tr", 1);
  // Turkish in second place is enough.
  EXPECT_EQ(etkinDil(""), "tr");
  ::unsetenv("LANGUAGE");
  ::setenv("LC_MESSAGES", "en_TR.UTF-8", 1);
  // LC_MESSAGES outranks LANG, and its TR part alone brings Turkish.
  EXPECT_EQ(etkinDil(""), "tr");
  ::setenv("LC_ALL", "C", 1);
  // LC_ALL outranks the LC_MESSAGES still set above.
  EXPECT_EQ(etkinDil(""), "en");
  EXPECT_EQ(etkinDil("tr"), "tr");
  for (const char* a : adlar) ::unsetenv(a);
}

TEST(Dil, Translation) {
  ARAYUZ_EN = false;
  EXPECT_EQ(L("Ayarlar…"), "Ayarlar…");
  EXPECT_EQ(L("Google Fonts'ta Inter bulunamadı."), "Google Fonts'ta Inter bulunamadı.");
  ARAYUZ_EN = true;
  // [Turkish, English]: whole texts, texts with names and numbers in them,
  // and texts the table does not know, which stay as they are.
  const std::pair<std::string, std::string> durumlar[] = {
      {"Ayarlar…", "Settings…"},
      {"%d font açıldı", "%d fonts activated"},
      {"12 font açıldı", "12 fonts activated"},
      {"Dosya okunamadı.", "The file could not be read."},
      {"Google Fonts'ta Noto Sans bulunamadı.", "Noto Sans was not found on Google Fonts."},
      {"Klasör oluşturulamadı: /a/b c", "The folder could not be created: /a/b c"},
      {"Fontlar zaten eklenmiş Ana klasörüyle iç içe; eklenmedi.",
       "Fontlar is nested with Ana, a folder already added; it was not added."},
      {"x font açıldı", "x font açıldı"},
      {"Google Fonts'ta  bulunamadı.", "Google Fonts'ta  bulunamadı."},
      {"ayarlar…", "ayarlar…"},
  };
  for (const auto& [tr, en] : durumlar) EXPECT_EQ(L(tr), en) << tr;
  ARAYUZ_EN = false;
}

bool turkceHarfli(const std::string& s) {
  for (const char* h : {"ç", "ğ", "ı", "ö", "ş", "ü", "Ç", "Ğ", "İ", "Ö", "Ş", "Ü"}) {
    if (s.find(h) != std::string::npos) return true;
  }
  return false;
}

// The "%s" and "%d" of a text, in order.
std::string yerTutucular(const std::string& s) {
  std::string r;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == '%' && (s[i + 1] == 's' || s[i + 1] == 'd')) r += s[i + 1];
  }
  return r;
}

// The string literals of a C++ source, comments left out.
std::vector<std::string> dizgiler(const std::string& kaynak) {
  std::vector<std::string> sonuc;
  for (std::size_t i = 0; i < kaynak.size(); ++i) {
    if (kaynak.compare(i, 2, "//") == 0) {
      i = kaynak.find('\n', i);
      if (i == std::string::npos) break;
    } else if (kaynak.compare(i, 2, "/*") == 0) {
      i = kaynak.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (kaynak[i] == '\'' &&
               (i == 0 || !std::isalnum(static_cast<unsigned char>(kaynak[i - 1])))) {
      // A character literal ('"' among them), not a digit separator.
      while (++i < kaynak.size() && kaynak[i] != '\'') {
        if (kaynak[i] == '\\') ++i;
      }
    } else if (kaynak.compare(i, 2, "R\"") == 0 &&
               (i == 0 || !std::isalnum(static_cast<unsigned char>(kaynak[i - 1])))) {
      // A raw literal: R"delimiter( ... )delimiter".
      const std::size_t ac = kaynak.find('(', i);
      if (ac == std::string::npos) break;
      const std::string son = ")" + kaynak.substr(i + 2, ac - i - 2) + "\"";
      const std::size_t kapa = kaynak.find(son, ac);
      if (kapa == std::string::npos) break;
      sonuc.push_back(kaynak.substr(ac + 1, kapa - ac - 1));
      i = kapa + son.size() - 1;
    } else if (kaynak[i] == '"') {
      std::string d;
      while (++i < kaynak.size() && kaynak[i] != '"') {
        if (kaynak[i] == '\\') d += kaynak[i++];
        d += kaynak[i];
      }
      sonuc.push_back(d);
    }
  }
  return sonuc;
}

// Every text the native side shows has an English form: each Turkish text
// of the sources that the window's bridge, dialogs, menus and notifications
// draw from is a key of the table or a part of one (the parts a message is
// built of, around names and numbers), and each English form is English,
// with the same placeholders as its key.
TEST(Dil, EveryNativeTextHasAnEnglishForm) {
  for (const auto& [tr, en] : EN_METIN) {
    EXPECT_NE(tr, en);
    EXPECT_FALSE(turkceHarfli(en)) << en;
    EXPECT_EQ(yerTutucular(tr), yerTutucular(en)) << tr;
  }
  // Values of the stored files, not texts: the Turkish coverage of a face,
  // the letters it is measured by, the name given to a collection that
  // came without one.
  const std::set<std::string> veri = {"tam", "kısmi", "yok", "çÇğĞıİöÖşŞüÜ", "Adsız"};
  const std::filesystem::path kok = std::filesystem::path(GLIFORA_TESTDATA).parent_path();
  std::vector<std::string> eksik;
  int okunan = 0;
  for (const char* klasor : {"app", "docscan", "finder", "library", "platform", "webcatalog"}) {
    for (const auto& g : std::filesystem::recursive_directory_iterator(kok / klasor)) {
      const std::string ad = g.path().filename().string();
      if (!(ad.ends_with(".cpp") || ad.ends_with(".hpp")) || ad.ends_with("_test.cpp")) continue;
      if (ad == "dil.cpp") continue;  // the table itself
      std::ifstream f(g.path());
      const std::string kaynak{std::istreambuf_iterator<char>(f), {}};
      ++okunan;
      for (const std::string& d : dizgiler(kaynak)) {
        if (!turkceHarfli(d) || veri.count(d)) continue;
        bool var = false;
        for (const auto& [tr, en] : EN_METIN) var = var || tr.find(d) != std::string::npos;
        if (!var) eksik.push_back(std::string(klasor) + "/" + ad + ": " + d);
      }
    }
  }
  EXPECT_GT(okunan, 50);
  EXPECT_EQ(eksik, std::vector<std::string>{});
}

}  // namespace
}  // namespace glifora
