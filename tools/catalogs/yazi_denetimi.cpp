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
// A guide mark (a rule, or a dash of a dashed line) is a detached flat
// contour: at most this share of the letters' usual height high and at least
// twice as wide. Marks of different letters are on one line when their
// lower edges differ by at most the tolerance (a share of the usual height).
constexpr double CIZGI_INCELIGI = 0.05;
constexpr double CIZGI_TOLERANSI = 0.01;

struct Harf {
  std::optional<Outline> anahat;  // nothing when unmapped
};

Harf harfAl(const std::vector<FontFace>& yuzler, char32_t c) {
  for (const auto& yuz : yuzler) {
    std::uint32_t glif = yuz.glyphIndex(c);
    if (glif == 0) continue;
    Harf h;
    h.anahat = yuz.glyphOutline(glif).value_or(Outline{});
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

// The most letters that have a guide mark on one and the same line: a
// handwriting guide draws its rules (solid or dashed) at fixed heights
// beside every letter, which no text face does.
std::size_t cizgiliHarfler(const std::vector<Harf>& hs) {
  std::vector<double> yukseklik;
  for (const Harf& h : hs)
    if (h.anahat && !h.anahat->contours.empty()) yukseklik.push_back(h.anahat->bounds.height());
  if (yukseklik.empty()) return 0;
  std::nth_element(yukseklik.begin(), yukseklik.begin() + long(yukseklik.size() / 2), yukseklik.end());
  const double olcu = yukseklik[yukseklik.size() / 2];
  // Per letter, the lower edges of its marks.
  std::vector<std::vector<double>> isaretler;
  for (const Harf& h : hs) {
    if (!h.anahat) continue;
    std::vector<double> alt;
    for (const auto& k : h.anahat->contours) {
      if (k.size() < 3) continue;
      Rect r = sinir(k);
      if (r.height() <= CIZGI_INCELIGI * olcu && r.width() >= 2 * r.height()) alt.push_back(r.minY);
    }
    isaretler.push_back(std::move(alt));
  }
  std::size_t enCok = 0;
  for (const auto& harf : isaretler) {
    for (double y : harf) {
      std::size_t n = std::count_if(isaretler.begin(), isaretler.end(), [&](const std::vector<double>& baska) {
        return std::any_of(baska.begin(), baska.end(),
                           [&](double v) { return std::abs(v - y) <= CIZGI_TOLERANSI * olcu; });
      });
      enCok = std::max(enCok, n);
    }
  }
  return enCok;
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
  std::size_t eslenen = 0, bos = 0, bar = 0, dolu = 0, kucukDolu = 0;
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
    if (HARFLER[i] >= U'a') {
      ++kucukDolu;
      kucukBicimler.insert(bicim(*h.anahat));
    }
  }
  if (eslenen == 0) return "no letters in its character map";
  if (bos >= BOS_PAYI * double(eslenen))
    return sayiyla("letters without outlines, an icon font drawn through ligatures", bos, eslenen);
  if (bar >= BAR_PAYI * double(dolu)) return sayiyla("letters made of bars, a barcode or redaction font", bar, dolu);
  if (std::size_t cizgi = cizgiliHarfler(hs); cizgi >= CIZGI_PAYI * double(dolu))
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
