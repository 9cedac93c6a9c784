// JSON text for the page: every bridge reply and every event payload is
// written the same way, compact, as UTF-8.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace glifora {

// Compact JSON text of the value; "{}" when it cannot be written. Strings
// that are not valid UTF-8 are written with replacement characters.
std::string json(const nlohmann::json& deger);

// Appends `metin` as a quoted JSON string, the same way `json` writes one.
void jsonDizeEkle(std::string& hedef, std::string_view metin);

}  // namespace glifora
