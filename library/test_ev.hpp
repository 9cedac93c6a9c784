// A throw-away home for library tests: a temporary folder holding the
// support folder, the older support folder and the user font folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "library/kutuphane.hpp"
#include "platform/session_fonts.hpp"
#include "platform/test_fonts.hpp"

namespace glifora::test {

class GeciciEv {
 public:
  GeciciEv() {
    std::string sablon = (std::filesystem::temp_directory_path() / "glifora-test-XXXXXX").string();
    kok_ = ::mkdtemp(sablon.data());
  }
  ~GeciciEv() {
    std::error_code ec;
    // Tests may take rights away from folders; give them back so they go.
    for (auto& p : std::filesystem::recursive_directory_iterator(
             kok_, std::filesystem::directory_options::skip_permission_denied, ec)) {
      std::filesystem::permissions(p.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(kok_, ec);
  }
  GeciciEv(const GeciciEv&) = delete;
  GeciciEv& operator=(const GeciciEv&) = delete;

  const std::filesystem::path& kok() const { return kok_; }
  Kutuphane::Yerler yerler() const {
    return {kok_ / "data" / "com.ardenmoor.glifora", kok_ / "data" / "com.quillfen.glifora",
            kok_ / "data" / "fonts"};
  }
  std::filesystem::path destek() const { return yerler().destek; }

  // A folder under the temporary root, made with its parents.
  std::filesystem::path klasor(const std::string& ad) const {
    std::filesystem::create_directories(kok_ / ad);
    return kok_ / ad;
  }

 private:
  std::filesystem::path kok_;
};

// A temporary home that this process's session also uses: HOME and the XDG
// folders point into it while it lives, so fonts registered or copied by a
// test go there and a new fc-list process (which inherits the environment)
// sees the same fonts. This process's fontconfig follows it in and out.
class GeciciOturum : public GeciciEv {
 public:
  GeciciOturum() {
    for (const auto& [ad, alt] : DEGISKENLER) {
      if (const char* eski = std::getenv(ad)) eskiler_.emplace_back(ad, eski);
      std::filesystem::create_directories(kok() / alt);
      ::setenv(ad, (kok() / alt).c_str(), 1);
    }
    platform::reloadFontConfiguration();
  }
  ~GeciciOturum() {
    for (const auto& [ad, alt] : DEGISKENLER) ::unsetenv(ad);
    for (const auto& [ad, deger] : eskiler_) ::setenv(ad.c_str(), deger.c_str(), 1);
    platform::reloadFontConfiguration();
  }

  std::filesystem::path yazilar() const { return kok() / "data" / "fonts"; }

 private:
  static constexpr std::pair<const char*, const char*> DEGISKENLER[] = {
      {"HOME", "home"},           {"XDG_DATA_HOME", "data"},   {"XDG_CONFIG_HOME", "config"},
      {"XDG_RUNTIME_DIR", "run"}, {"XDG_CACHE_HOME", "cache"}};
  std::vector<std::pair<std::string, std::string>> eskiler_;
};

inline void dosyaYaz(const std::filesystem::path& yol, const std::string& icerik) {
  std::filesystem::create_directories(yol.parent_path());
  std::ofstream(yol, std::ios::binary) << icerik;
}

inline std::string dosyaOku(const std::filesystem::path& yol) {
  std::ifstream f(yol, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A font file of the system's by family name; empty when not installed.
inline std::filesystem::path sistemFontu(const std::string& aile) {
  return platform::systemFontFile(aile, "Book,Regular");
}

inline std::filesystem::path testVerisi(const std::string& ad) {
  return std::filesystem::path(GLIFORA_TESTDATA) / ad;
}

}  // namespace glifora::test
