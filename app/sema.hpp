// The "glifora" URL scheme: host "app" serves the page's files by their last
// path component from the page folder, host "f" serves a face's font file by
// its id. Everything else is 404.
//
// URLs come from the page, so they are untrusted: a name is only ever looked
// up inside the page folder (never "..", never with a "/" in it) and a face
// file only through the index.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/kutuphane.hpp"

namespace glifora {

struct SemaYaniti {
  int durum = 404;
  std::vector<std::pair<std::string, std::string>> basliklar;  // none for a 404
  std::string govde;
};

class Sema {
 public:
  Sema(Kutuphane& k, std::filesystem::path sayfaKlasoru) : k_(k), sayfa_(std::move(sayfaKlasoru)) {}

  SemaYaniti yanit(std::string_view url) const;

  // Content type of a page file by its extension, compared as written.
  static std::string icerikTuru(const std::string& ad);

 private:
  SemaYaniti yuzDosyasi(std::string_view ad) const;
  SemaYaniti sayfaDosyasi(std::string_view ad) const;

  Kutuphane& k_;
  std::filesystem::path sayfa_;
};

}  // namespace glifora
