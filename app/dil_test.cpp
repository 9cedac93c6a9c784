/*
 * Checks the language choice first with given preferences and then through the process
 * environment, and the translation through the global ARAYUZ_EN. The tests change process-wide
 * state and reset it at their end.
 */
#include "app/dil.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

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
  ARAYUZ_EN = true;
  EXPECT_EQ(L("Ayarlar…"), "Settings…");
  EXPECT_EQ(L("%d font açıldı"), "%d fonts activated");
  EXPECT_EQ(L("Dosya okunamadı."), "Dosya okunamadı.");
  EXPECT_EQ(L("ayarlar…"), "ayarlar…");
  ARAYUZ_EN = false;
  // Changes with every entry added; a duplicate key would also show, since the map keeps one.
  EXPECT_EQ(EN_METIN.size(), 31u);
}

}  // namespace
}  // namespace glifora
