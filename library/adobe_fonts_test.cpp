/*
 * Writes one entitlement text after another and compares the loose keys read back from each.
 */
#include "library/adobe_fonts.hpp"

#include <gtest/gtest.h>

#include "library/test_ev.hpp"

namespace glifora {
namespace {

TEST(AdobeFonts, InstalledFullNamesAsLooseKeys) {
  test::GeciciOturum oturum;
  EXPECT_TRUE(AdobeFonts::etkinler().empty()) << "no file";
  // In the second text entities are not decoded, so "&amp;" leaves "amp", and "<font id" opens no
  // new element, so "Hidden" is just a second name in the first one and is passed over. In the
  // last, one invalid UTF-8 byte empties the whole result.
  const std::pair<const char*, std::set<std::string>> durumlar[] = {
      {"<fonts><font><fullName>Minion Pro Regular</fullName>"
       "<installState>CC</installState></font>"
       "<font><fullName>Myriad Pro</fullName><installState>OS</installState></font></fonts>",
       {"minionproregular"}},
      {"<font><installState>CC</installState><fullName>Tom &amp; Jerry</fullName></font>"
       "<font id=\"2\"><installState>CC</installState><fullName>Hidden</fullName></font>",
       {"tomampjerry"}},
      {"<font><installState>CC</installState><fullName>Unclosed</font>", {}},
      {"<fonts></fonts>", {}},
      {"<font><installState>CC</installState><fullName>Bad \xff</fullName></font>", {}},
  };
  for (const auto& [metin, beklenen] : durumlar) {
    test::dosyaYaz(AdobeFonts::dosya(), metin);
    EXPECT_EQ(AdobeFonts::etkinler(), beklenen) << metin;
  }
}

}  // namespace
}  // namespace glifora
