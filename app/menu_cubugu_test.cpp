/*
 * Checks the Turkish suffixes that adEki puts on a name, then the menu built once in each
 * language. The two menus are compared entry by entry, so both must have the same shape. ARAYUZ_EN
 * is shared state, which the menu test switches and sets back to Turkish.
 */
#include "app/menu_cubugu.hpp"

#include <gtest/gtest.h>

#include "app/dil.hpp"

namespace glifora {
namespace {

TEST(AdEki, SuffixesFollowTheName) {
  // [name, accusative, ablative]: vowel harmony (back/front, rounded), a
  // buffer "y" after a vowel, and "t" after a voiceless consonant.
  const std::tuple<std::string, std::string, std::string> durumlar[] = {
      {"Glifora", "Glifora'yı", "Glifora'dan"}, {"Fontek", "Fontek'i", "Fontek'ten"},
      {"Kutu", "Kutu'yu", "Kutu'dan"},          {"Göz", "Göz'ü", "Göz'den"},
      {"Yazı", "Yazı'yı", "Yazı'dan"},          {"Ütü", "Ütü'yü", "Ütü'den"},
      {"Kitap", "Kitap'ı", "Kitap'tan"},        {"ŞEKİL", "ŞEKİL'i", "ŞEKİL'den"},
      {"Ağaç", "Ağaç'ı", "Ağaç'tan"},           {"Kol", "Kol'u", "Kol'dan"},
  };
  // "ŞEKİL" covers capitals outside ASCII: its last vowel İ is front and unrounded, giving 'i, and
  // the final L is voiced, giving 'den.
  for (const auto& [ad, belirtme, ayrilma] : durumlar) {
    EXPECT_EQ(adEki(ad, Hal::Belirtme), belirtme);
    EXPECT_EQ(adEki(ad, Hal::Ayrilma), ayrilma);
  }
}

TEST(MenuCubugu, TurkishTextsFollowTheNameAndAllHaveEnglishForms) {
  ARAYUZ_EN = false;
  const auto tr = menuCubugu();
  ARAYUZ_EN = true;
  const auto en = menuCubugu();
  // Reset before the first ASSERT, which would leave the test at once on failure.
  ARAYUZ_EN = false;

  std::vector<std::string> adli;
  ASSERT_EQ(tr.size(), en.size());
  for (std::size_t m = 0; m < tr.size(); ++m) {
    ASSERT_EQ(tr[m].items.size(), en[m].items.size());
    for (std::size_t i = 0; i < tr[m].items.size(); ++i) {
      const std::string& t = tr[m].items[i].label;
      if (t.empty()) continue;
      // Equal labels mean that the lookup left the Turkish text unchanged.
      EXPECT_NE(t, en[m].items[i].label) << "no English form: " << t;
      if (t.find(std::string(AD) + "'") != std::string::npos) adli.push_back(t);
    }
  }
  // "Glifora Hakkında" is not collected, as no apostrophe follows the name.
  EXPECT_EQ(adli, (std::vector<std::string>{"Glifora'yı Gizle", "Glifora'dan Çık"}));
  // Separators count in the index: they hold places 1 and 3, so hiding is 4 and quitting 5.
  EXPECT_EQ(en[0].items[4].label, "Hide Glifora");
  EXPECT_EQ(en[0].items[5].label, "Quit Glifora");

  // The move warning's texts are translated too.
  ARAYUZ_EN = true;
  EXPECT_EQ(L("Glifora'yı Applications klasörüne taşı"), "Move Glifora to your Applications folder");
  EXPECT_EQ(L("Glifora şu an indirilen diskin içinden çalışıyor. Düzgün çalışması için Glifora'dan "
              "çık, simgesini Applications klasörüne sürükle ve oradan aç."),
            "Glifora is running from the downloaded disk image. To work properly, quit Glifora, "
            "drag its icon into the Applications folder and open it from there.");
  ARAYUZ_EN = false;
}

}  // namespace
}  // namespace glifora
