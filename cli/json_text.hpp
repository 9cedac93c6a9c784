// JSON output of the commands.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace glifora::cli {

// Compact JSON text. File and font names need not be UTF-8; replacing bad
// bytes beats failing.
inline std::string jsonText(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace glifora::cli
