// The "glifora" URL scheme: host "app" serves the page's files by their last
// path component from the page folder, host "f" serves a face's font file by
// its id, host "p" a face's preview line as a PNG:
//   glifora://p/ID?m=TEXT&b=SIZE&o=SCALE&g=WIDTH&r=RRGGBB&oz=FEATURES&ek=COORDINATES
// (the sample text, percent-encoded UTF-8; the em and the widest line in CSS
// pixels; device pixels per CSS pixel; the text's colour; OpenType features
// on or off, "liga,-kern"; design coordinates, "wght:700"). Other keys are
// ignored: the page adds some so that an address changes with the face's
// file. A face that cannot be drawn, or leaves no ink for a text that has
// something to show, is 404. Host "g" serves an atlas of a face's glyphs by
// glyph id as a PNG (platform/glyph_atlas.hpp):
//   glifora://g/ID?s=START&n=COUNT&b=CELL&r=RRGGBB
// with 0 ≤ START < the face's glyph count, 1 ≤ COUNT ≤ 256 and
// 16 ≤ CELL ≤ 128 pixels. Everything else is 404 too.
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

  // Safe to call from any thread; never throws (a failure is a 404).
  SemaYaniti yanit(std::string_view url) const;

  // Whether answering the URL means drawing (a preview, an atlas), best kept off the
  // thread that takes the window's input.
  static bool cizimMi(std::string_view url);
  // The place a preview request draws for: the face and the view that asks
  // ("y"); a request naming no view, and every atlas, is a place of its own
  // (the whole address).
  static std::string cizimYeri(std::string_view url);

  // Content type of a page file by its extension, compared as written.
  static std::string icerikTuru(const std::string& ad);

 private:
  SemaYaniti cevapla(std::string_view url) const;
  SemaYaniti yuzDosyasi(std::string_view ad) const;
  SemaYaniti sayfaDosyasi(std::string_view ad) const;
  SemaYaniti onizleme(std::string_view ad, std::string_view sorgu) const;
  SemaYaniti glifler(std::string_view ad, std::string_view sorgu) const;

  Kutuphane& k_;
  std::filesystem::path sayfa_;
};

}  // namespace glifora
