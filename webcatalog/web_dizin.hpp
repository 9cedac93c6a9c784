// A compact outline catalog of font families (the "webdizin" and "katalog"
// resources): per family its name, category, weight, vertical metrics and
// the advances and outlines of a fixed set of characters, in one raw DEFLATE
// file.
//
// Catalog bytes, little-endian: "GLWD", version 1, em (u16), N (u16), N
// characters (u32), F (u16), then F family records: name and category (u8
// length + UTF-8), weight (u16), ascender and descender (s16), then per
// character an advance (u16, 0xFFFF: no glyph), the outline length as
// unsigned LEB128 and the outline. An outline is a stream of commands (0 move,
// 1 line, 2 quadratic, 3 cubic, 4 close, 5 end) each followed by its points as
// zigzag-LEB128 deltas (dx, dy) from the previous point, in font units, y up.
//
// The bytes come from outside: loading checks every length before it reads
// and gives nothing for a file it cannot read whole; drawing reads the outline
// bytes on demand and stops at the first command that does not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/path.hpp"

namespace glifora {

class WebDizin {
 public:
  struct Font {
    std::string aile, tur;
    std::int64_t agirlik = 0, asc = 0, des = 0;
    std::vector<std::uint16_t> ilerleme;  // 0xFFFF: no glyph
    std::vector<std::int32_t> ofs;        // into ham
  };
  struct Konum {
    std::optional<std::int64_t> harf;
    double x = 0;
  };
  struct Yerlesim {
    std::vector<Konum> konum;
    double genislik = 0;
    std::int64_t eksik = 0;
  };
  struct MetinYolu {
    platform::Path yol;
    double genislik = 0;
    std::int64_t eksik = 0;
  };
  // What the encoder takes per family: the files of one design (a font, or
  // the unicode-subset files of one web font: each character comes from the
  // first file that maps it; metrics from the first file).
  struct KodlanacakAile {
    std::string aile, tur;
    std::uint16_t agirlik = 400;
    std::vector<std::string> dosyalar;  // font file paths (TTF/OTF/WOFF/WOFF2 as FreeType reads them)
    std::int64_t yuzNo = 0;             // face index inside each file
  };

  // An advance that marks a character the family has no glyph for.
  static constexpr std::uint16_t GLIFSIZ = 0xFFFF;
  // The most catalog bytes a file may inflate to: the shipped catalogs are a
  // few megabytes, and a deflate bomb must not exhaust memory.
  static constexpr std::size_t HAM_SINIRI = std::size_t(256) << 20;

  static const std::vector<std::uint32_t>& HARFLER();  // the 98 characters
  // Nothing when the file cannot be read, does not inflate, is larger than
  // HAM_SINIRI inflated, or is not a whole catalog.
  static std::shared_ptr<const WebDizin> yukle(const std::filesystem::path& yol);
  // The same, from the raw DEFLATE bytes of a file (tests, fuzzing).
  static std::shared_ptr<const WebDizin> yukleBaytlar(std::string_view deflate);
  // The same, from catalog bytes that are already inflated.
  static std::shared_ptr<const WebDizin> cozBaytlar(std::string ham);
  // Raw DEFLATE catalog bytes; nothing when a family's files cannot be read
  // (the caller reports which).
  static std::optional<std::vector<std::uint8_t>> kodla(const std::vector<KodlanacakAile>& aileler,
                                                        std::uint16_t em);

  std::int64_t em() const { return em_; }
  const std::vector<std::uint32_t>& harfler() const { return harfler_; }
  const std::vector<Font>& fontlar() const { return fontlar_; }
  const std::unordered_map<std::uint32_t, std::int64_t>& harfNo() const { return harfNo_; }
  std::string_view ham() const { return ham_; }

  // Appends glyph `harf` of family `aile` to `yol`, scaled to `boy` with its
  // origin at (x, y). Callers pass valid indices.
  void harfYolu(std::size_t aile, std::size_t harf, platform::Path& yol, double x, double y,
                double boy) const;
  Yerlesim yerlesim(std::size_t aile, std::string_view metin /* UTF-8 */, double boy) const;
  MetinYolu metinYolu(std::size_t aile, std::string_view metin, double boy, double x, double y) const;
  double asc(std::size_t aile, double boy) const;
  double des(std::size_t aile, double boy) const;

 private:
  WebDizin() = default;

  std::int64_t em_ = 0;
  std::vector<std::uint32_t> harfler_;
  std::vector<Font> fontlar_;
  std::unordered_map<std::uint32_t, std::int64_t> harfNo_;
  std::string ham_;
};

}  // namespace glifora
