/*
 * Checks the half-float conversions, the writing and loading of a prototype index, and the cosine
 * search over it. The fixture puts a binary prototype file and a JSON list of rows into a folder
 * of a temporary home, and the tests read them back through the loader or, for the search, through
 * the folder named in GLIFORA_RESOURCES. The helpers assemble the binary byte by byte, so a case
 * can spoil one part of it and keep the rest.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "finder/bufont.hpp"
#include "library/test_ev.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;

// Lowest byte first whatever the host's own byte order: 128 becomes the bytes 80 00 00 00.
std::string u32(std::uint32_t x) {
  std::string b(4, '\0');
  for (int k = 0; k < 4; ++k) b[k] = char((x >> (8 * k)) & 0xFF);
  return b;
}

// A prototype file of half floats: "DFP1", n, d, then n × d values.
std::string protoDosyasi(const std::vector<std::vector<std::uint16_t>>& P, std::uint32_t d = 128) {
  // `d` goes into the header as given and is not compared with the row lengths, so a case can make
  // the two disagree.
  std::string b = "DFP1" + u32(std::uint32_t(P.size())) + u32(d);
  for (const auto& p : P) {
    // Braces make a string of exactly these two bytes, low byte first; in parentheses the same
    // arguments would mean a repeat count and a character.
    for (std::uint16_t h : p) b += std::string{char(h & 0xFF), char(h >> 8)};
  }
  return b;
}

// A prototype of 128 half floats: `bas` at the front, the rest 0.
std::vector<std::uint16_t> proto(std::vector<std::uint16_t> bas) {
  bas.resize(128, 0);
  return bas;
}

class DaFont : public ::testing::Test {
 protected:
  void yaz(const std::string& proto, const std::string& bilgi) {
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a test loads it.
    std::ofstream(ev_.klasor("kaynak") / "dafont.bin", std::ios::binary) << proto;
    std::ofstream(ev_.klasor("kaynak") / "dafont_bilgi.json") << bilgi;
  }
  std::optional<BuFont::DaFontDizin> yukle() {
    return BuFont::dafontYukle((ev_.kok() / "kaynak" / "dafont.bin").string(),
                               (ev_.kok() / "kaynak" / "dafont_bilgi.json").string());
  }
  test::GeciciEv ev_;
};

TEST_F(DaFont, HalfFloatsWiden) {
  EXPECT_EQ(BuFont::yarim(0x3C00), 1.0f);
  EXPECT_EQ(BuFont::yarim(0xC000), -2.0f);
  EXPECT_EQ(BuFont::yarim(0x0001), std::ldexp(1.0f, -24));
  EXPECT_EQ(BuFont::yarim(0x7C00), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(BuFont::yarim(0x7E00)));
  // Exponent field 13 and fraction 341 give (1 + 341/1024) / 4 = 1365/4096, the half float nearest
  // to a third.
  EXPECT_EQ(BuFont::yarim(0x3555), 0.333251953125f);

  // Narrowing undoes widening, and rounds to the nearest half float.
  for (std::uint32_t h = 0; h < 0x10000; ++h) {
    // Many bit patterns are NaN, so one need not come back as the same bits. Infinities have a
    // zero fraction and stay in the round trip.
    if ((h & 0x7C00) == 0x7C00 && (h & 0x3FF)) continue;  // NaNs
    ASSERT_EQ(BuFont::yarimYap(BuFont::yarim(std::uint16_t(h))), h);
  }
  EXPECT_EQ(BuFont::yarimYap(1.0f + 1.0f / 4096), 0x3C00);       // below half a step: down
  // 3/2048 is one and a half steps of 1/1024, midway between 0x3C01 and 0x3C02; the even pattern
  // wins.
  EXPECT_EQ(BuFont::yarimYap(1.0f + 3.0f / 2048), 0x3C02);       // a tie goes to even
  EXPECT_EQ(BuFont::yarimYap(70000.0f), 0x7C00);                  // too large: infinity
}

TEST_F(DaFont, WhatIsWrittenLoadsTheSame) {
  BuFont::DaFontDizin d;
  d.n = 2;
  d.P.assign(256, 0.0f);
  // Both values are exact as half floats, so exact equality holds after the round trip. They sit
  // in the first and the last slot to catch a shifted or shortened read.
  d.P[0] = 0.5f;
  d.P[255] = -0.125f;
  d.bilgi = {{"Ayşe", "ayse", "Script"}, {"B", "b", "Fancy"}};
  ASSERT_TRUE(BuFont::dafontYaz(d, (ev_.klasor("kaynak") / "dafont.bin").string(),
                                (ev_.kok() / "kaynak" / "dafont_bilgi.json").string()));
  const auto geri = yukle();
  ASSERT_TRUE(geri);
  EXPECT_EQ(geri->P, d.P);
  EXPECT_EQ(geri->bilgi, d.bilgi);
}

TEST_F(DaFont, AnIndexLoadsOnlyWhenItsPartsAgree) {
  const std::string iki = R"([["A","a","Serif"],["B","b","Script"]])";
  const std::string P = protoDosyasi({proto({0x3C00}), proto({0, 0x3C00})});
  struct Durum {
    const char* ad;
    std::string proto, bilgi;
    bool yuklenir;
  };
  // The case with vectors of 64 carries 1024 bytes after its header, enough for two rows of 64 or
  // of 128, so a lack of data cannot be what refuses it. The 12 bytes of the header-only case are
  // the magic and the two counts.
  const Durum durumlar[] = {
      {"whole", P, iki, true},
      {"extra bytes after the prototypes", P + "xyz", iki, true},
      {"vectors of 64", protoDosyasi({proto({}), proto({})}, 64) + std::string(512, '\0'), iki, false},
      {"one row fewer", P, R"([["A","a","Serif"]])", false},
      {"a row that is not strings", P, R"([["A","a","Serif"],["B",2]])", false},
      {"not a list", P, R"({"A":1})", false},
      {"cut prototypes", P.substr(0, P.size() - 1), iki, false},
      {"another magic", "DFP2" + P.substr(4), iki, false},
      {"only a header", P.substr(0, 12), "[]", false},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    yaz(d.proto, d.bilgi);
    const auto dizin = yukle();
    ASSERT_EQ(dizin.has_value(), d.yuklenir);
    if (dizin) {
      EXPECT_EQ(dizin->n, 2);
      // Second value of the second row: rows lie one after another, 128 floats each.
      EXPECT_EQ(dizin->P[128 + 1], 1.0f);
      EXPECT_EQ(dizin->bilgi[1][2], "Script");
    }
  }
}

TEST_F(DaFont, TheSearchRanksByCosineAndLeavesOutWeakPrototypes) {
  // Family 0 points along axis 0, family 1 between axes 0 and 1, family 2 has
  // a squared norm of 0.4 (0.6325²) and can never be proposed.
  yaz(protoDosyasi({proto({0x3C00}), proto({0x3C00, 0x3C00}), proto({0x390F})}),
      R"([["A","a","x"],["B","b","x"],["C","c","x"]])");
  ::setenv("GLIFORA_RESOURCES", (ev_.kok() / "kaynak").c_str(), 1);
  BuFont bufont;
  std::vector<float> q(128, 0.0f);
  q[0] = 1;
  const auto sonuc = bufont.dafontAra(q, 5);
  // Family 2 points along axis 0 exactly like the query, so by direction alone it would tie with
  // family 0. Its absence from a list with room for five comes from its norm.
  ASSERT_EQ(sonuc.size(), 2u);
  EXPECT_EQ(sonuc[0].first, 0);
  EXPECT_FLOAT_EQ(sonuc[0].second, 1.0f);
  EXPECT_EQ(sonuc[1].first, 1);
  // The prototype (1, 1) has length √2, so its cosine with axis 0 is 1/√2, about 0.7071.
  EXPECT_NEAR(sonuc[1].second, std::sqrt(0.5f), 1e-6);
  EXPECT_TRUE(bufont.dafontAra(q, 0).empty());
  EXPECT_EQ(bufont.dafontAra(q, 1).size(), 1u);

  // Loaded once: a damaged file later changes nothing in this run.
  yaz("bozuk", "[]");
  EXPECT_EQ(bufont.dafontAra(q, 5).size(), 2u);
  ::unsetenv("GLIFORA_RESOURCES");
}

}  // namespace
}  // namespace glifora
