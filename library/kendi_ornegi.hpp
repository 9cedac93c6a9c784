// A sample text in a face's own script, for faces that cannot draw the
// page's Latin sample: a list row drawn in a face that lacks its letters
// would show nothing but the fallback font. Read at scan time from the
// character map alone (nothing is drawn), so it costs a few lookups for a
// face that maps Latin letters, and one walk over the cmap for one that
// does not.
#pragma once

#include <string>

namespace glifora {

namespace platform {
class FontFace;
}

struct KendiOrnegi {
  std::string ornek;  // "" when the face draws Latin text
  std::string yazi;   // ISO 15924: the main script's code, "Zsym" for symbol fonts
  bool operator==(const KendiOrnegi&) const = default;
};

// Faces mapping at least half of the basic Latin letters, and small faces
// whose letters are mostly Latin, get none. Otherwise: a sample of the main
// script (the one most of the face's letters belong to) when the face maps
// every letter of it, else a run of up to 24 of the face's first characters
// of that script; for a face without letters of any script, or with far
// more symbols than letters (symbols, icons, notations), a run of its first
// characters beyond Latin-1 (of any, when it has none there).
KendiOrnegi kendiOrnegi(const platform::FontFace& font);

}  // namespace glifora
