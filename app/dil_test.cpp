#include "app/dil.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace glifora {
namespace {

TEST(Dil, EffectiveLanguage) {
  using Liste = std::vector<std::string>;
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
  EXPECT_EQ(etkinDil(""), "tr");
  ::unsetenv("LANGUAGE");
  ::setenv("LC_MESSAGES", "en_TR.UTF-8", 1);
  EXPECT_EQ(etkinDil(""), "tr");
  ::setenv("LC_ALL", "C", 1);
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

}  // namespace
}  // namespace glifora
