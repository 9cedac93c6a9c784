// Outline measurements of a face and the style guess built on them.
//
// A face is measured by casting horizontal and vertical scan lines through a
// few letters ("I", "l", "o", "O", "a") and noting where they cross ink; a few
// face metrics and OS/2 bytes complete an 18-entry vector, and a fixed
// decision tree turns the vector into "sans", "serif" or "yazi" (script and
// handwriting). Nothing is rasterised and nothing is kept: every function here
// is a pure function of its arguments and may run on any thread.
//
// A scan line samples n + 1 points from one unit left of the bounds to one
// unit right of them, so a run of ink always spans a whole number of steps.
// The numbers the tree was fitted on came from exactly this sampling; changing
// the step count or the margin changes the labels.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/font_file.hpp"
#include "platform/outline.hpp"

namespace glifora::Ozellik {

// Entries by index (-1 where the face gives no measurable value):
//  0, 1  "I": ink near the foot / near the head against ink at mid-height
//  2     "I": width / height        3  "I": runs crossed at mid-height
//  4     "l": slant of the stem     5  "l": ink near the foot against mid-height
//  6     "o": left side of the bowl against its top (stroke contrast)
//  7     "o": width / height        8  "o": path elements   9  "O": path elements
//  10    x-height / cap height     11  1 when "a" has a glyph, else 0
//  12    slant angle in degrees    13..16  OS/2 weight class, family class,
//                                          PANOSE family type and serif style
//  17    "a": mean ink coverage of nine horizontal sections
using Vektor = std::array<double, 18>;

// A stretch of ink along a scan line, bas < son in glyph units.
struct Kosu {
  double bas = 0;
  double son = 0;
};

// One character's outline with its path bounds (control points not counted).
struct GlifOrnegi {
  platform::Outline anahat;
  platform::Rect sinir;
};

constexpr int KESIT_ADIM = 160;

// The outline of the character's glyph; nothing when the character is not
// mapped, maps to glyph 0, or its outline has no width or no height.
std::optional<GlifOrnegi> glif(const platform::FontFace& font, char32_t harf);

// Runs of ink at height y, left to right, from n + 1 samples across the bounds;
// a run still open at the last sample ends at sinir.maxX. Empty when n < 1.
std::vector<Kosu> kesit(const platform::Outline& anahat, const platform::Rect& sinir, double y,
                        int n = KESIT_ADIM);
// The same along the vertical line at x, bottom to top, closing at sinir.maxY.
std::vector<Kosu> dikeyKesit(const platform::Outline& anahat, const platform::Rect& sinir, double x,
                             int n = KESIT_ADIM);

// Total length of the runs; 0 for none.
double murekkep(const std::vector<Kosu>& kosular);

// Path elements of the outline (move, line, curve and close each count 1).
int noktaSayisi(const platform::Outline& anahat);

// The letters hesapla measures, each loaded once; a missing one is nothing.
struct Harfler {
  std::optional<GlifOrnegi> I, l, o, O, a;
};
Harfler harfler(const platform::FontFace& font);

// The 18 measurements of a face made at size 1000. Never fails: what cannot be
// measured is -1 (0 at index 11).
Vektor hesapla(const platform::FontFace& font);
Vektor hesapla(const platform::FontFace& font, const Harfler& h);

// The first fixed decision tree: "sans", "serif" or "yazi" for a vector made
// by hesapla. The learned classifier (stil.hpp) names faces now; the tree
// stays as the yardstick it is measured against.
std::string tahmin(const Vektor& v);

}  // namespace glifora::Ozellik
