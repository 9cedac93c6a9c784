// Style classes of faces and families.
//
// A face is settled by its own flags first (monospaced, symbol, "mono" in the
// family name); the learned classifier (features/stil.hpp) names the rest and
// says how sure it is. A family then gets one class: the class with the most
// confidence summed over its classified faces, so a family whose italics look
// like handwriting, or whose weights split between two classes, is decided by
// how clearly each face spoke, not by a head count that a tie leaves open.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "features/stil.hpp"
#include "library/kayitlar.hpp"

namespace glifora {

namespace platform {
class FontFace;
}

// "mono" or "simge" when the face's flags or family name settle it; nothing
// when the classifier has to look at the outlines.
std::optional<std::string> kesinTur(const platform::FontFace& font, const std::string& aile);

// A face's class as it is read, with the classifier's confidence when the
// classifier named it (nothing when kesinTur settled it).
struct TurKarari {
  std::string tur;  // as Kutuphane::tur gives it, "yazi?" included
  std::optional<Ozellik::Olasilik> guven;
};
TurKarari turKarari(const platform::FontFace& font, const std::string& aile);

// Confidence that stands for a stored class whose outlines are not measured
// again (a reused record): all of it on that class. Nothing for a class the
// classifier does not give or that a flag may have settled ("mono", "simge").
std::optional<Ozellik::Olasilik> kayitliGuven(const std::string& tur);

// Gives every classified face (guven[i] set) the class of its family, the
// library folder and family name together: the class with the largest sum of
// confidence over the family's classified faces, the first in
// Ozellik::SINIFLAR order on a tie. Faces without confidence keep their class.
// `guven` has one entry per face.
void aileTurleriniBelirle(std::vector<Yuz>& yuzler,
                          const std::vector<std::optional<Ozellik::Olasilik>>& guven);

}  // namespace glifora
