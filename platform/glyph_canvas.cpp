#include "platform/glyph_canvas.hpp"

namespace glifora::platform {

// Sets the face to `pixels` per em; for a font of bitmap strikes only, picks
// the strike to scale from and returns the factor from it. 0 when the face
// cannot be sized.
double sizeFace(FT_Face face, double pixels) {
  if (FT_IS_SCALABLE(face)) {
    return FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixels * 64)), 72, 72) == 0 ? 1 : 0;
  }
  if (face->num_fixed_sizes <= 0) return 0;
  // The smallest strike at least as large, else the largest: shrinking keeps detail.
  int best = -1;
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    const double ppem = face->available_sizes[i].y_ppem / 64.0;
    if (ppem <= 0) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const double bestPpem = face->available_sizes[best].y_ppem / 64.0;
    const bool bigEnough = ppem >= pixels, bestBigEnough = bestPpem >= pixels;
    if ((bigEnough && (!bestBigEnough || ppem < bestPpem)) || (!bigEnough && !bestBigEnough && ppem > bestPpem)) {
      best = i;
    }
  }
  if (best < 0 || FT_Select_Size(face, best) != 0) return 0;
  return pixels / (face->available_sizes[best].y_ppem / 64.0);
}

}  // namespace glifora::platform
