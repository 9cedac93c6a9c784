// What the toast says about a batch of opened documents: how many faces were
// activated, for which document or how many, and which fonts were found
// nowhere.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace glifora {

struct TostIcerigi {
  std::string baslik;
  std::string altBaslik;
  std::string eksik;  // the missing-fonts line; empty when nothing is missing
  double sure = 0;    // seconds on screen
};

// From the per-document results of document opening, in the interface
// language of the moment.
TostIcerigi tostIcerigi(const nlohmann::json& sonuclar);

// Whether a batch of documents is announced by the toast (the desktop
// notification) as well as by the window's page: always when there is no
// window; documents handed in from outside too, since they come while the
// user looks elsewhere and their own application opens over the window
// next; never those dropped on the window or chosen in its panel.
bool tostlaDuyurulur(bool pencereVar, bool pencereden);

}  // namespace glifora
