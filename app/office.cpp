#include "app/office.hpp"

#include <algorithm>
#include <map>

namespace glifora {

namespace {

// Command name (as the process list gives it) → the name the user knows.
const std::map<std::string, std::string, std::less<>>& officeTablosu() {
  static const std::map<std::string, std::string, std::less<>> tablo = {
      {"soffice.bin", "LibreOffice"},
      {"DesktopEditors", "ONLYOFFICE"},
  };
  return tablo;
}

}  // namespace

std::vector<std::string> acikOffice(const std::vector<std::string>& calisanProgramlar) {
  std::vector<std::string> adlar;
  for (const std::string& program : calisanProgramlar) {
    auto it = officeTablosu().find(program);
    if (it != officeTablosu().end()) adlar.push_back(it->second);
  }
  std::sort(adlar.begin(), adlar.end());
  return adlar;
}

}  // namespace glifora
