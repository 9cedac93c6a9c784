/*
 * Checks that command names match whole and case-sensitively, and that repeats are kept.
 */
#include "app/office.hpp"

#include <gtest/gtest.h>

namespace glifora {
namespace {

TEST(AcikOffice, NamesTheRunningSuitesSorted) {
  using Adlar = std::vector<std::string>;
  EXPECT_EQ(acikOffice({"bash", "soffice.bin", "DesktopEditors", "oosplash", "soffice.bin"}),
            (Adlar{"LibreOffice", "LibreOffice", "ONLYOFFICE"}));
  // Near misses such as "Soffice.bin" give an empty list.
  EXPECT_EQ(acikOffice({"soffice", "libreoffice", "Soffice.bin", ""}), Adlar{});
}

}  // namespace
}  // namespace glifora
