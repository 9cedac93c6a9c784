/*
 * Walks a FreeType face's character map into a list of character and glyph pairs. The face is
 * shared state: the walk needs its map selected, so the function may switch the selection and
 * afterwards puts back the one it found. A null face or one without a usable map gives an empty
 * list.
 */
#include "platform/character_map.hpp"

namespace glifora::platform {
namespace {

constexpr FT_ULong kLastCodePoint = 0x10FFFF;

FT_CharMap charmapOf(FT_Face face, FT_Encoding encoding) {
  for (FT_Int i = 0; i < face->num_charmaps; ++i) {
    if (face->charmaps[i]->encoding == encoding) return face->charmaps[i];
  }
  return nullptr;
}

}  // namespace

std::vector<std::pair<char32_t, std::uint32_t>> characterMap(FT_Face face) {
  std::vector<std::pair<char32_t, std::uint32_t>> out;
  if (!face) return out;
  FT_CharMap chosen = face->charmap && face->charmap->encoding == FT_ENCODING_UNICODE
                          ? face->charmap
                          : charmapOf(face, FT_ENCODING_UNICODE);
  if (!chosen) chosen = charmapOf(face, FT_ENCODING_MS_SYMBOL);
  if (!chosen) return out;
  FT_CharMap previous = face->charmap;
  if (chosen != previous && FT_Set_Charmap(face, chosen) != 0) return out;
  FT_UInt glyph = 0;
  // FreeType's walk ascends; a damaged map that went back would loop, so
  // each step must go forwards.
  FT_ULong code = FT_Get_First_Char(face, &glyph);
  FT_ULong last = 0;
  // Lets code point 0 through: `last` also starts at 0, so the ascending test alone would end the
  // walk there.
  bool first = true;
  // FreeType reports the end of the map as glyph 0, which is why no pair holds it.
  while (glyph != 0 && code <= kLastCodePoint && (first || code > last)) {
    out.emplace_back(char32_t(code), std::uint32_t(glyph));
    last = code;
    first = false;
    code = FT_Get_Next_Char(face, code, &glyph);
  }
  if (chosen != previous && previous) FT_Set_Charmap(face, previous);
  return out;
}

std::vector<char32_t> mappedCharacters(FT_Face face) {
  std::vector<char32_t> out;
  for (const auto& [c, glyph] : characterMap(face)) out.push_back(c);
  return out;
}

}  // namespace glifora::platform
