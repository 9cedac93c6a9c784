// The download list Google Fonts gives for a family: reading it, and choosing
// which of its font files to fetch.
//
// Everything in the list comes from the network. File names become file
// names in the destination folder, so only their last path component is used
// and names that would leave the folder ("..", empty, NUL bytes) are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glifora::WebIndirici {

// A font file of the list: its name as listed and its absolute address.
struct Girdi {
  std::string ad;
  std::string adres;
};

// A licence text the list carries.
struct Lisans {
  std::string ad;
  std::string icerik;
};

struct Liste {
  std::vector<Girdi> dosyalar;  // usable font files, in list order
  std::vector<Lisans> lisanslar;
};

// The list in `metin` (an optional ")]}'" guard first): font files of
// `dosyaSunucusu` whose names end in ".ttf" or ".otf", and the licence texts.
// Nothing when the text is not a list.
std::optional<Liste> listeyiOku(std::string_view metin, const std::string& dosyaSunucusu);

// The files to fetch for `aile`: its static cuts when the list has them,
// else the files outside "static/", else all.
std::vector<Girdi> secilecekler(const std::vector<Girdi>& dosyalar, const std::string& aile);

// The name a listed file gets in the destination folder: the last path
// component; nothing when that is no safe file name.
std::optional<std::string> yerelAd(std::string_view listelenenAd);

// Whether a name is that of a licence text ("OFL.txt", "LICENSE.txt", any case).
bool lisansAdi(std::string_view ad);

}  // namespace glifora::WebIndirici
