// A throw-away home for library tests: a temporary folder holding the
// support folder, the older support folder and the user font folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/kutuphane.hpp"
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
