#include "library/kendi_ornegi.hpp"

#include <gtest/gtest.h>

#include "library/test_ev.hpp"
#include "platform/font_file.hpp"
#include "platform/utf8.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;

std::string metin(char32_t ilk, char32_t son) {
  std::string s;
  for (char32_t c = ilk; c <= son; ++c) utf8Ekle(s, c);
  return s;
}

// One face a case: faces of other scripts get their script's sample when
// they have every letter of it, else a run of their own letters; symbol
// fonts a run of their characters; Latin faces, however few letters they
// have, none.
TEST(KendiOrnegi, ByTheMainScriptOfTheFace) {
  struct Durum {
    fs::path dosya;
    KendiOrnegi beklenen;
  };
  const Durum durumlar[] = {
      {test::testVerisi("noto/NotoSansOldHungarian-Subset.ttf"), {metin(0x10C80, 0x10C97), "Hung"}},
      {test::testVerisi("fonts/simge.ttf"), {metin(0xF021, 0xF02A), "Zsym"}},
      {test::testVerisi("fonts/tam.ttf"), {}},
      {test::testVerisi("fonts/adsiz.ttf"), {}},
      {test::testVerisi("fonts/kubik.otf"), {}},
      {test::sistemFontu("DejaVu Sans"), {}},
      {platform::systemFontFile("Noto Sans Georgian"), {"ქართული დამწერლობა", "Geor"}},
      {platform::systemFontFile("Noto Sans Hebrew"), {"דג סקרן שט בים מאוכזב ולפתע מצא חברה", "Hebr"}},
      {platform::systemFontFile("Noto Sans Thai"), {"เป็นมนุษย์สุดประเสริฐเลิศคุณค่า", "Thai"}},
      {platform::systemFontFile("Noto Sans Armenian"), {"Հայերեն այբուբեն", "Armn"}},
      {platform::systemFontFile("Noto Sans Devanagari"), {"ऋषियों को सताने वाले दुष्ट राक्षसों के राजा रावण", "Deva"}},
  };
  int sinanan = 0;
  for (const Durum& d : durumlar) {
    if (d.dosya.empty()) continue;  // a Noto font that is not installed
    const std::vector<platform::FontFace> yuzler = platform::FontFace::openAll(d.dosya.string(), 1000);
    ASSERT_EQ(yuzler.size(), 1u) << d.dosya;
    const KendiOrnegi o = kendiOrnegi(yuzler[0]);
    EXPECT_EQ(o.ornek, d.beklenen.ornek) << d.dosya;
    EXPECT_EQ(o.yazi, d.beklenen.yazi) << d.dosya;
    ++sinanan;
  }
  EXPECT_GE(sinanan, 5);
}

}  // namespace
}  // namespace glifora
