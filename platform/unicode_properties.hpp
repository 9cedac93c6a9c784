// What Unicode (through ICU) says about the characters a face maps: their
// scripts, blocks and names, for the details of a face and its glyph list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glifora::platform {

// How many of the characters belong to one script or block.
struct CharacterCount {
  std::string code;  // a script's ISO 15924 code ("Latn"); "" for a block
  std::string name;  // English: "Latin", "Old Hungarian", "Basic Latin"
  std::int64_t count = 0;
  bool operator==(const CharacterCount&) const = default;
};

// The scripts of the characters, most characters first (ties by code),
// including "Zyyy" (Common), "Zinh" (Inherited) and "Zzzz" (Unknown, which
// private-use characters are).
std::vector<CharacterCount> countScripts(const std::vector<char32_t>& characters);
// The Unicode blocks of the characters, most first (ties by name); characters
// outside every block are left out.
std::vector<CharacterCount> countBlocks(const std::vector<char32_t>& characters);

// True for a script code that names no writing system of its own: Common,
// Inherited and Unknown.
bool isSharedScript(const std::string& code);
// The ISO 15924 code of the character's script.
std::string scriptCode(char32_t c);

// The character's Unicode name ("LATIN CAPITAL LETTER G WITH BREVE"); for a
// character without one, its label ("<private use area-E000>"); "" beyond
// U+10FFFF.
std::string characterName(char32_t c);

// Whether the character shows something on its own in a line of sample text:
// a letter, digit, punctuation mark, symbol or private-use character; not a
// space, control, format character, combining mark or unassigned code point.
bool standsAlone(char32_t c);

}  // namespace glifora::platform
