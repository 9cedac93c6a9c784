// Reading one font file for the scan: the face records Kutuphane::oku gives,
// with the style classifier's confidence per face kept beside them so that
// the scan can settle each family's class (tur.hpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "features/stil.hpp"
#include "library/kayitlar.hpp"

namespace glifora {

struct OkunanDosya {
  std::vector<Yuz> yuzler;  // empty when the file cannot be read as a font
  std::vector<std::optional<Ozellik::Olasilik>> guven;  // one per face
};

OkunanDosya yuzleriOku(const std::string& yol, const std::string& kok,
                       const std::optional<std::string>& gercekKok, std::int64_t boyut,
                       double zaman);

}  // namespace glifora
