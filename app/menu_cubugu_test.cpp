/*
 * Checks Turkish case suffixes against a fixed table, then builds the menu bar once per interface
 * language and compares the two results position by position. The language is a shared global flag
 * that menu building reads, so the menu test sets it before each build and leaves it on Turkish.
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
  // In ŞEKİL the last vowel is a capital İ, front and unrounded, and L is voiced, so the
  // lower-case endings 'i and 'den are expected.
  for (const auto& [ad, belirtme, ayrilma] : durumlar) {
    EXPECT_EQ(adEki(ad, Hal::Belirtme), belirtme);
    EXPECT_EQ(adEki(ad, Hal::Ayrilma), ayrilma);
  }
}

TEST(MenuCubugu, LinuxOrderAndEveryLabelInBothLanguages) {
  ARAYUZ_EN = true;
  const auto en = menuCubugu();
  ARAYUZ_EN = false;
  const auto tr = menuCubugu();

  std::vector<std::string> basliklar;
  for (const auto& m : en) basliklar.push_back(m.title);
  EXPECT_EQ(basliklar, (std::vector<std::string>{"File", "Edit", "View", "Help"}));

  // Quit closes File, Preferences close Edit, About is Help's; nothing hides
  // the window.
  auto sonEtiket = [](const platform::Menu& m) { return m.items.back().label; };
  EXPECT_EQ(sonEtiket(en[0]), "Quit");
  EXPECT_EQ(en[0].items.back().accel, "<Primary>q");
  EXPECT_EQ(sonEtiket(en[1]), "Settings…");
  EXPECT_EQ(en[1].items.back().accel, "<Primary>comma");
  EXPECT_EQ(sonEtiket(en[3]), "About Glifora");

  // The size assertions stop the test on a mismatch, since the loops index both menus with the
  // same m and i.
  ASSERT_EQ(tr.size(), en.size());
  for (std::size_t m = 0; m < tr.size(); ++m) {
    EXPECT_NE(tr[m].title, en[m].title);
    ASSERT_EQ(tr[m].items.size(), en[m].items.size());
    for (std::size_t i = 0; i < tr[m].items.size(); ++i) {
      const platform::MenuItem& t = tr[m].items[i];
      EXPECT_NE(t.action, "gizle");
      // Separators have an empty label in both languages, so the inequality below would fail on
      // them.
      if (t.label.empty()) continue;
      EXPECT_NE(t.label, en[m].items[i].label) << "no English form: " << t.label;
    }
  }
}

}  // namespace
}  // namespace glifora
