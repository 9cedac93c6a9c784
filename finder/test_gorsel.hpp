// For finder tests: small bitmaps drawn by hand, pictures made of them,
// recognised lines placed by hand, and library faces of real font files.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "finder/bufont.hpp"
#include "library/kutuphane.hpp"
#include "library/test_ev.hpp"

namespace glifora::test {

inline std::string resim(const std::string& ad) {
  return (std::filesystem::path(GLIFORA_TESTDATA) / "images" / ad).string();
}

inline BuFont::Gri beyaz(std::int64_t w, std::int64_t h) {
  return BuFont::Gri{w, h, std::vector<std::uint8_t>(std::size_t(w * h), 255)};
}

inline void boya(BuFont::Gri& g, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                 std::uint8_t v = 0) {
  for (std::int64_t yy = y; yy < y + h; ++yy) {
    for (std::int64_t xx = x; xx < x + w; ++xx) g.p[yy * g.w + xx] = v;
  }
}

// A ring: the box's outline `kalin` pixels thick; open on the right when
// `acik` (a C rather than an O).
inline void halka(BuFont::Gri& g, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                  std::int64_t kalin, bool acik = false) {
  boya(g, x, y, w, kalin);
  boya(g, x, y + h - kalin, w, kalin);
  boya(g, x, y, kalin, h);
  if (!acik) boya(g, x + w - kalin, y, kalin, h);
}

// An opaque picture of a grey bitmap, or of one colour for ink and another
// for the ground.
inline BuFont::Gorsel gorsel(const BuFont::Gri& g, std::uint8_t murekkep = 0,
                             std::uint8_t zemin = 255) {
  BuFont::Gorsel r{int(g.w), int(g.h), false, {}};
  r.rgba.resize(std::size_t(g.w * g.h) * 4);
  for (std::size_t i = 0; i < g.p.size(); ++i) {
    const std::uint8_t v = g.p[i] < 128 ? murekkep : zemin;
    r.rgba[i * 4] = r.rgba[i * 4 + 1] = r.rgba[i * 4 + 2] = v;
    r.rgba[i * 4 + 3] = 255;
  }
  return r;
}

// A recognised line over the rectangle (x, y, w, h) of a W × H picture (pixels,
// top-left origin), turned by `derece` degrees counter-clockwise about its
// centre, as a recogniser reports it.
inline platform::RecognizedLine satir(double W, double H, double x, double y, double w, double h,
                                      std::vector<std::string> okumalar, double derece = 0) {
  platform::RecognizedLine line;
  line.readings = std::move(okumalar);
  const double a = derece * 3.14159265358979323846 / 180;
  const double cx = x + w / 2, cy = H - (y + h / 2);  // y upwards
  auto kose = [&](double u, double v) {
    return platform::Point{(cx + u * std::cos(a) - v * std::sin(a)) / W,
                           (cy + u * std::sin(a) + v * std::cos(a)) / H};
  };
  line.bottomLeft = kose(-w / 2, -h / 2);
  line.bottomRight = kose(w / 2, -h / 2);
  line.topLeft = kose(-w / 2, h / 2);
  line.topRight = kose(w / 2, h / 2);
  platform::Rect box{1e9, 1e9, -1e9, -1e9};
  for (const platform::Point& p : {line.bottomLeft, line.bottomRight, line.topLeft, line.topRight}) {
    box.minX = std::min(box.minX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxX = std::max(box.maxX, p.x);
    box.maxY = std::max(box.maxY, p.y);
  }
  line.box = box;
  return line;
}

// The faces of the files as a library index would list them, ids in order.
inline std::vector<Yuz> yuzler(const std::vector<std::filesystem::path>& dosyalar) {
  std::vector<Yuz> sonuc;
  for (const auto& dosya : dosyalar) {
    for (Yuz yuz : Kutuphane::oku(dosya.string(), dosya.parent_path().string(), std::nullopt, 0, 0)) {
      yuz.id = std::int64_t(sonuc.size());
      sonuc.push_back(std::move(yuz));
    }
  }
  return sonuc;
}

}  // namespace glifora::test
