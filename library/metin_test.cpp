/*
 * Checks the static text and path helpers behind the name indices and folder comparisons; they
 * need no Kutuphane instance, and only the path test creates anything on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "library/kutuphane.hpp"
#include "library/test_ev.hpp"

namespace glifora {
namespace {

TEST(Metin, LowerCasingIsUnicodeDefaultNotLocale) {
  EXPECT_EQ(Kutuphane::kucukHarf("Foo-Bold"), "foo-bold");
  EXPECT_EQ(Kutuphane::kucukHarf("İSTANBUL"), "i\u0307stanbul");
  // Under Turkish rules "I" would become "ı"; the root locale gives "i" whatever the user's
  // language.
  EXPECT_EQ(Kutuphane::kucukHarf("IĞDIR"), "iğdir");
  EXPECT_EQ(Kutuphane::kucukHarf("ΣΟΦΙΑ"), "σοφια");
}

TEST(Metin, LooseKeyKeepsOnlyAsciiLettersAndDigits) {
  const std::pair<const char*, const char*> durumlar[] = {
      {"Kırmızı Sans", "krmzsans"}, {"İstanbul", "istanbul"}, {"Москва", ""},
      {"Foo-Bold", "foobold"},      {"Helvetica Neue 55", "helveticaneue55"},
      {"\u212A", "k"},  // Kelvin sign lower-cases to an ASCII k
  };
  for (auto [ad, anahtar] : durumlar) EXPECT_EQ(Kutuphane::gevsekAnahtar(ad), anahtar) << ad;
}

TEST(Metin, RealPathResolvesLinksOrNormalises) {
  test::GeciciEv ev;
  auto hedef = ev.klasor("gercek/ic");
  std::filesystem::create_directory_symlink(hedef, ev.kok() / "bag");
  std::string kok = std::filesystem::canonical(ev.kok()).string();
  EXPECT_EQ(Kutuphane::gercekYol((ev.kok() / "bag").string()), kok + "/gercek/ic");
  EXPECT_EQ(Kutuphane::gercekYol((ev.kok() / "bag/").string()), kok + "/gercek/ic");
  // The path does not exist, so it is only normalised as text: "b/.." cancels out and the final
  // slash is stripped.
  EXPECT_EQ(Kutuphane::gercekYol("/yok/./a//b/../c/"), "/yok/a/c");
  EXPECT_EQ(Kutuphane::gercekYol("/"), "/");
}

}  // namespace
}  // namespace glifora
