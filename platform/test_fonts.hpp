// For tests: font files of the system's Debian font packages, found through
// fontconfig by family and style so that no test names a folder of the
// machine. Empty when fontconfig has no face of that family.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace glifora::platform {

inline std::filesystem::path systemFontFile(const std::string& family,
                                            const std::string& style = "Regular") {
  const std::string command = "fc-match -f '%{family[0]}\\t%{file}' '" + family +
                              ":style=" + style + "' 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    ::pclose(p);
  }
  const auto tab = out.find('\t');
  if (tab == std::string::npos || out.substr(0, tab) != family) return {};
  return out.substr(tab + 1);
}

}  // namespace glifora::platform
