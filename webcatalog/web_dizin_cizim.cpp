// Drawing from a catalog: outlines are decoded straight from the catalog
// bytes into the path (no point lists, no cache), and text is set glyph
// after glyph by advance widths, without shaping or kerning.
#include <optional>
#include <utility>

#include "platform/utf8.hpp"
#include "webcatalog/web_dizin.hpp"
#include "webcatalog/web_dizin_baytlari.hpp"

namespace glifora {

namespace {

// The width of a space for a family without a space glyph, in ems.
constexpr double kBoslukGenisligi = 0.3;

}  // namespace

void WebDizin::harfYolu(std::size_t aile, std::size_t harf, platform::Path& yol, double x,
                        double y, double boy) const {
  const double olcek = boy / double(em_);
  const std::int32_t ofs = fontlar_[aile].ofs[harf];
  if (ofs < 0 || std::size_t(ofs) >= ham_.size()) return;
  web_dizin_baytlari::Okuyucu o(ham_, std::size_t(ofs));
  // Font units, accumulated in integers (wrapping on damaged data rather than
  // overflowing) and scaled only when a point is placed.
  std::uint64_t X = 0, Y = 0;
  auto nokta = [&](std::uint64_t px, std::uint64_t py) {
    return std::pair{x + double(std::int64_t(px)) * olcek, y + double(std::int64_t(py)) * olcek};
  };
  // Reads a command's deltas all at once: a command cut short is dropped.
  std::int64_t d[6];
  auto oku = [&](int n) {
    for (int i = 0; i < n; ++i) {
      const auto v = o.zigzag();
      if (!v) return false;
      d[i] = *v;
    }
    return true;
  };
  // The control point of a quadratic whose end is still to come: the
  // midpoint between it and the next quadratic's control point.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> bekleyen;
  auto bekleyeniBitir = [&](std::uint64_t cx, std::uint64_t cy) {
    if (!bekleyen) return;
    const auto [kx, ky] = nokta(bekleyen->first, bekleyen->second);
    const auto [ax, ay] = nokta(cx, cy);
    yol.quadTo(kx, ky, (kx + ax) / 2, (ky + ay) / 2);
    bekleyen.reset();
  };
  while (const auto komut = o.u8()) {
    // Only a quadratic may follow one whose end is implied.
    if (bekleyen && *komut != 2 && *komut != 6) return;
    if (*komut == 0 || *komut == 1) {
      if (!oku(2)) return;
      X += std::uint64_t(d[0]);
      Y += std::uint64_t(d[1]);
      const auto [px, py] = nokta(X, Y);
      if (*komut == 0) {
        yol.moveTo(px, py);
      } else {
        yol.lineTo(px, py);
      }
    } else if (*komut == 2) {
      if (!oku(4)) return;
      const std::uint64_t cx = X + std::uint64_t(d[0]), cy = Y + std::uint64_t(d[1]);
      bekleyeniBitir(cx, cy);
      X = cx + std::uint64_t(d[2]);
      Y = cy + std::uint64_t(d[3]);
      const auto [kx, ky] = nokta(cx, cy);
      const auto [px, py] = nokta(X, Y);
      yol.quadTo(kx, ky, px, py);
    } else if (*komut == 6) {
      if (!oku(2)) return;
      X += std::uint64_t(d[0]);
      Y += std::uint64_t(d[1]);
      bekleyeniBitir(X, Y);
      bekleyen = std::pair{X, Y};
    } else if (*komut == 3) {
      if (!oku(6)) return;
      const std::uint64_t c1x = X + std::uint64_t(d[0]), c1y = Y + std::uint64_t(d[1]);
      const std::uint64_t c2x = c1x + std::uint64_t(d[2]), c2y = c1y + std::uint64_t(d[3]);
      X = c2x + std::uint64_t(d[4]);
      Y = c2y + std::uint64_t(d[5]);
      const auto [k1x, k1y] = nokta(c1x, c1y);
      const auto [k2x, k2y] = nokta(c2x, c2y);
      const auto [px, py] = nokta(X, Y);
      yol.cubicTo(k1x, k1y, k2x, k2y, px, py);
    } else if (*komut == 4) {
      yol.close();
    } else {
      return;  // the end of the glyph, or a byte that is no command
    }
  }
}

WebDizin::Yerlesim WebDizin::yerlesim(std::size_t aile, std::string_view metin, double boy) const {
  Yerlesim y;
  const double olcek = boy / double(em_);
  const Font& font = fontlar_[aile];
  double x = 0;
  for (char32_t c : utf32(metin)) {
    const auto no = harfNo_.find(std::uint32_t(c));
    if (no != harfNo_.end() && font.ilerleme[std::size_t(no->second)] != GLIFSIZ) {
      y.konum.push_back({no->second, x});
      x += font.ilerleme[std::size_t(no->second)] * olcek;
    } else if (c == U' ') {
      x += kBoslukGenisligi * boy;
    } else {
      y.konum.push_back({std::nullopt, x});
      ++y.eksik;
    }
  }
  y.genislik = x;
  return y;
}

WebDizin::MetinYolu WebDizin::metinYolu(std::size_t aile, std::string_view metin, double boy,
                                        double x, double y) const {
  const Yerlesim yer = yerlesim(aile, metin, boy);
  MetinYolu sonuc;
  for (const Konum& k : yer.konum) {
    if (k.harf) harfYolu(aile, std::size_t(*k.harf), sonuc.yol, k.x + x, y, boy);
  }
  sonuc.genislik = yer.genislik;
  sonuc.eksik = yer.eksik;
  return sonuc;
}

double WebDizin::asc(std::size_t aile, double boy) const {
  return boy * double(fontlar_[aile].asc) / double(em_);
}

double WebDizin::des(std::size_t aile, double boy) const {
  return boy * double(fontlar_[aile].des) / double(em_);
}

}  // namespace glifora
