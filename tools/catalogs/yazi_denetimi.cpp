#include "tools/catalogs/yazi_denetimi.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>

namespace glifora::katalog {
namespace {

using platform::FontFace;
using platform::Outline;
using platform::Point;
using platform::Rect;

constexpr std::u32string_view HARFLER = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Share of the judged letters that must show a trait before the face is
// left out for it.
constexpr double BAR_PAYI = 0.6;       // bars
constexpr double CIZGI_PAYI = 0.8;     // ruled lines
constexpr double BOS_PAYI = 0.5;       // letters without outlines
// Fewer distinct shapes among the drawn lower-case letters than this share
// of them is no text: a text face draws each differently, a unicase face too.
constexpr double BICIM_PAYI = 0.75;
// A bar is an axis-aligned rectangle at least this many times as high as it
// is wide, reaching over half the letter's height; a letter is made of bars
// when they hold this share of its contours' area.
constexpr double BAR_ORANI = 3;
constexpr double BAR_ALANI = 0.75;
// A rule is a contour at least this share of the advance wide and at most
// this share of its own width high.
constexpr double CIZGI_GENISLIGI = 0.9;
constexpr double CIZGI_INCELIGI = 0.1;

struct Harf {
  std::optional<Outline> anahat;  // nothing when unmapped
  double ilerleme = 0;
};

Harf harfAl(const std::vector<FontFace>& yuzler, char32_t c) {
  for (const auto& yuz : yuzler) {
    std::uint32_t glif = yuz.glyphIndex(c);
    if (glif == 0) continue;
    Harf h;
    h.anahat = yuz.glyphOutline(glif).value_or(Outline{});
    if (auto yol = yuz.glyphPath(glif)) h.ilerleme = yol->advance;
    return h;
  }
  return {};
}

std::vector<Harf> harfler(const std::vector<FontFace>& yuzler) {
  std::vector<Harf> out;
  for (char32_t c : HARFLER) out.push_back(harfAl(yuzler, c));
  return out;
}

Rect sinir(const std::vector<Point>& kontur) {
  Rect r{kontur.front().x, kontur.front().y, kontur.front().x, kontur.front().y};
  for (const auto& p : kontur) {
    r.minX = std::min(r.minX, p.x);
    r.minY = std::min(r.minY, p.y);
    r.maxX = std::max(r.maxX, p.x);
    r.maxY = std::max(r.maxY, p.y);
  }
  return r;
}

double alan(const std::vector<Point>& kontur) {
  double a = 0;
  for (std::size_t i = 0; i < kontur.size(); ++i) {
    const Point& p = kontur[i];
    const Point& q = kontur[(i + 1) % kontur.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::abs(a) / 2;
}

// Four corners joined by horizontal and vertical edges (a repeated point,
// such as the start written again at the end, does not count).
bool dikdortgen(const std::vector<Point>& kontur) {
  std::vector<Point> koseler;
  for (const auto& p : kontur)
    if (koseler.empty() || p.x != koseler.back().x || p.y != koseler.back().y) koseler.push_back(p);
  if (koseler.size() > 1 && koseler.front().x == koseler.back().x && koseler.front().y == koseler.back().y)
    koseler.pop_back();
  if (koseler.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const Point& p = koseler[i];
    const Point& q = koseler[(i + 1) % 4];
    if (p.x != q.x && p.y != q.y) return false;
  }
  return true;
}

bool barlardan(const Outline& o) {
  double toplam = 0, bar = 0;
  for (const auto& k : o.contours) {
    if (k.size() < 3) continue;
    double a = alan(k);
    toplam += a;
    Rect r = sinir(k);
    if (dikdortgen(k) && r.height() >= BAR_ORANI * r.width() && r.height() >= 0.5 * o.bounds.height()) bar += a;
  }
  return toplam > 0 && bar >= BAR_ALANI * toplam;
}

bool cizgili(const Outline& o, double ilerleme) {
  if (ilerleme <= 0) return false;
  return std::any_of(o.contours.begin(), o.contours.end(), [&](const std::vector<Point>& k) {
    if (k.size() < 3) return false;
    Rect r = sinir(k);
    return r.width() >= CIZGI_GENISLIGI * ilerleme && r.height() <= CIZGI_INCELIGI * r.width();
  });
}

// The outline as text, moved so that its bounds start at (0, 0), in whole
// units: two letters drawn alike give the same text wherever they sit.
std::string bicim(const Outline& o) {
  std::string s;
  char sayi[48];
  for (const auto& k : o.contours) {
    s += '|';
    for (const auto& p : k) {
      std::snprintf(sayi, sizeof sayi, "%ld,%ld;", std::lround(p.x - o.bounds.minX),
                    std::lround(p.y - o.bounds.minY));
      s += sayi;
    }
  }
  return s;
}

std::string sayiyla(const char* neden, std::size_t n, std::size_t toplam) {
  return std::string(neden) + " (" + std::to_string(n) + " of " + std::to_string(toplam) + ")";
}

}  // namespace

std::string yaziDegil(const std::vector<FontFace>& yuzler) {
  const std::vector<Harf> hs = harfler(yuzler);
  std::size_t eslenen = 0, bos = 0, bar = 0, cizgi = 0, dolu = 0, kucukDolu = 0;
  std::set<std::string> kucukBicimler;
  for (std::size_t i = 0; i < hs.size(); ++i) {
    const Harf& h = hs[i];
    if (!h.anahat) continue;
    ++eslenen;
    if (h.anahat->empty() || h.anahat->contours.empty()) {
      ++bos;
      continue;
    }
    ++dolu;
    bar += barlardan(*h.anahat);
    cizgi += cizgili(*h.anahat, h.ilerleme);
    if (HARFLER[i] >= U'a') {
      ++kucukDolu;
      kucukBicimler.insert(bicim(*h.anahat));
    }
  }
  if (eslenen == 0) return "no letters in its character map";
  if (bos >= BOS_PAYI * double(eslenen))
    return sayiyla("letters without outlines, an icon font drawn through ligatures", bos, eslenen);
  if (bar >= BAR_PAYI * double(dolu)) return sayiyla("letters made of bars, a barcode or redaction font", bar, dolu);
  if (cizgi >= CIZGI_PAYI * double(dolu))
    return sayiyla("letters on ruled lines, a handwriting guide", cizgi, dolu);
  if (double(kucukBicimler.size()) < BICIM_PAYI * double(kucukDolu))
    return "letters a-z drawn with " + std::to_string(kucukBicimler.size()) + " shapes, not text";
  return "";
}

// A hash is enough: fingerprints are compared within one run only.
std::string harfIzi(const std::vector<FontFace>& yuzler) {
  std::string hepsi;
  for (const Harf& h : harfler(yuzler)) hepsi += (h.anahat ? bicim(*h.anahat) : std::string("-")) + '#';
  char iz[20];
  std::snprintf(iz, sizeof iz, "%016zx", std::hash<std::string>{}(hepsi));
  return iz;
}

}  // namespace glifora::katalog
