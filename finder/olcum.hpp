// Pieces of the shape measurements shared inside the finder, so that the
// scoring can reuse a grid or a letter's measurements instead of taking them
// again.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "finder/bufont.hpp"

namespace glifora::olcum {

// Each cell the mean of its 3 × 3 neighbourhood inside the grid.
std::vector<float> ortala(const std::vector<float>& p, std::int64_t w, std::int64_t h);

// The word signature from the box's unblurred grid, already taken.
BuFont::Imza imza(const BuFont::Gri& g, BuFont::Kutu k, std::int64_t harfSayisi,
                  const std::vector<float>& izgara, std::int64_t gw, std::int64_t gh);

// The ink and outline counts of the box, as doku gives them, without
// counting its holes (delik stays 0).
BuFont::Doku murekkepDokusu(const BuFont::Gri& g, BuFont::Kutu k);

// The letter grids of one box at one grid width: blurred grid and edge map.
struct HarfIzgara {
  std::vector<float> izgara, kenar;
};
HarfIzgara harfIzgara(const BuFont::Gri& g, BuFont::Kutu k, std::int64_t W);

}  // namespace glifora::olcum

namespace glifora {

// One candidate's letters as drawn and measured, kept across the spellings
// of a search: a letter recurs in most of them.
struct BuFont::HarfOnbellegi {
  struct Harf {
    std::optional<Cizim> cizim;
    std::optional<Kutu> kutu;
    std::optional<Doku> doku;
    std::map<std::int64_t, olcum::HarfIzgara> izgaralar;  // by grid width
  };
  std::map<std::string, Harf> harfler;
};

}  // namespace glifora
