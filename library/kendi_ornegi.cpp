#include "library/kendi_ornegi.hpp"

#include <algorithm>
#include <map>
#include <string_view>

#include "platform/font_file.hpp"
#include "platform/unicode_properties.hpp"
#include "platform/utf8.hpp"

namespace glifora {
namespace {

// Of the 52 basic Latin letters, this many make a face one that draws Latin.
constexpr int LATIN_YETER = 26;
// Characters of a run of the face's own.
constexpr std::size_t DIZI_UZUNLUGU = 24;
// A face with this many times more symbols (characters of no script of
// their own) than letters of its main script is a symbol font: music
// notation beside a few Greek notes.
constexpr std::int64_t SIMGE_ORANI = 3;
// Symbols from here on come first in a symbol font's run: the ASCII and
// Latin-1 punctuation most fonts map says nothing about it.
constexpr char32_t SIMGE_BASI = 0x100;
const std::string SIMGE = "Zsym";

// Short, well-known texts (pangrams where there is one) by script.
const std::map<std::string, std::string_view, std::less<>>& ornekler() {
  static const std::map<std::string, std::string_view, std::less<>> tablo = {
      {"Arab", "نص حكيم له سر قاطع وذو شأن عظيم"},
      {"Armn", "Հայերեն այբուբեն"},
      {"Beng", "বাংলা লিপি"},
      {"Cyrl", "Съешь же ещё этих мягких французских булок"},
      {"Deva", "ऋषियों को सताने वाले दुष्ट राक्षसों के राजा रावण"},
      {"Ethi", "ግዕዝ ፊደል"},
      {"Geor", "ქართული დამწერლობა"},
      {"Grek", "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία"},
      {"Hang", "다람쥐 헌 쳇바퀴에 타고파"},
      {"Hani", "天地玄黃 宇宙洪荒"},
      {"Hebr", "דג סקרן שט בים מאוכזב ולפתע מצא חברה"},
      {"Hira", "いろはにほへと ちりぬるを"},
      {"Kana", "イロハニホヘト チリヌルヲ"},
      {"Taml", "தமிழ் எழுத்து"},
      {"Thai", "เป็นมนุษย์สุดประเสริฐเลิศคุณค่า"},
  };
  return tablo;
}

int latinHarfleri(const platform::FontFace& font) {
  int n = 0;
  for (char32_t c = U'A'; c <= U'Z'; ++c) n += font.glyphIndex(c) != 0;
  for (char32_t c = U'a'; c <= U'z'; ++c) n += font.glyphIndex(c) != 0;
  return n;
}

bool hepsiVar(std::string_view metin, const std::vector<char32_t>& karakterler) {
  for (char32_t c : utf32(metin)) {
    if (c == U' ') continue;
    if (!std::binary_search(karakterler.begin(), karakterler.end(), c)) return false;
  }
  return true;
}

// The face's first characters from `bas` on that stand alone, of the
// script `yazi` (any when empty).
std::string dizi(const std::vector<char32_t>& karakterler, const std::string& yazi, char32_t bas = 0) {
  std::string s;
  std::size_t n = 0;
  for (char32_t c : karakterler) {
    if (n == DIZI_UZUNLUGU) break;
    if (c < bas || !platform::standsAlone(c) || (!yazi.empty() && platform::scriptCode(c) != yazi)) continue;
    utf8Ekle(s, c);
    ++n;
  }
  return s;
}

}  // namespace

KendiOrnegi kendiOrnegi(const platform::FontFace& font) {
  if (latinHarfleri(font) >= LATIN_YETER) return {};
  const std::vector<char32_t> karakterler = font.characters();
  std::string ana;
  std::int64_t harf = 0, ortak = 0;
  for (const platform::CharacterCount& y : platform::countScripts(karakterler)) {
    if (platform::isSharedScript(y.code)) {
      ortak += y.count;
    } else if (ana.empty()) {
      ana = y.code;
      harf = y.count;
    }
  }
  if (ana == "Latn") return {};
  if (ana.empty() || ortak > SIMGE_ORANI * harf) {
    std::string simgeler = dizi(karakterler, "", SIMGE_BASI);
    if (simgeler.empty()) simgeler = dizi(karakterler, "");
    if (simgeler.empty()) return {};
    return {std::move(simgeler), SIMGE};
  }
  if (auto o = ornekler().find(ana); o != ornekler().end() && hepsiVar(o->second, karakterler)) {
    return {std::string(o->second), ana};
  }
  std::string harfler = dizi(karakterler, ana);
  if (harfler.empty()) return {};
  return {std::move(harfler), ana};
}

}  // namespace glifora
