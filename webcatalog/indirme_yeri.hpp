// Where a downloaded Google Fonts family goes in the library, and which faces
// came from it after the rescan; shared by the page bridge and the command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "library/kayitlar.hpp"

namespace glifora {

inline constexpr const char* AILE_ADI_YOK = "Aile adı yok.";
inline constexpr const char* KUTUPHANEYE_ULASILAMIYOR =
    "Kütüphane klasörüne ulaşılamıyor. Diski takıp yeniden dene.";

// Whether `aile` can name a folder of its own: not empty, no "/", not "." or
// ".." (which would put the download, and its roll-back, outside
// "Google Fonts"), no NUL byte.
bool indirilebilirAile(const std::string& aile);

// The first library folder, in settings order, that is reachable, followed by
// "Google Fonts" and `aile`; nothing when every folder is unreachable.
std::optional<std::filesystem::path> indirmeKlasoru(const std::vector<std::string>& klasorler,
                                                    const std::set<std::string>& ulasilamayan,
                                                    const std::string& aile);

// Ids of the live faces whose file lies in a "Google Fonts/<aile>" folder, in
// index order.
std::vector<std::int64_t> indirilenYuzler(const std::vector<Yuz>& yuzler, const std::string& aile);

}  // namespace glifora
