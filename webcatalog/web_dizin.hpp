// A compact outline catalog of font families (the "webdizin" and "katalog"
// resources): per face its family name, category, weight, slant, vertical
// metrics and the advances and outlines of a fixed set of characters,
// compressed. A family may have several faces (its regular, bold, italic,
// ...): records of one family name follow one another, its regular face
// first.
//
// The file, little-endian: "GLWD", version (u8, 2), S (u16), S pairs of the
// lengths (u32) of a piece of the catalog bytes and of its raw DEFLATE
// stream, then the S streams. The pieces are compressed apart so that they
// inflate on all cores at once; their catalog bytes follow one another.
//
// Catalog bytes: em (u16), N (u16), N characters (u32), F (u16), then F face
// records: name and category (u8
// length + UTF-8), weight (u16), style (u8: bit 0 italic, the other bits
// zero), ascender and descender (s16), then per
// character an advance (u16, 0xFFFF: no glyph), the outline length as
// unsigned LEB128 and the outline. An outline is a stream of commands (0 move,
// 1 line, 2 quadratic, 3 cubic, 4 close, 5 end, 6 quadratic whose end is the
// midpoint of its control point and that of the quadratic that must follow)
// each followed by its points as zigzag-LEB128 deltas (dx, dy) from the
// previous point written, in font units, y up.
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
    bool italik = false;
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
    bool italik = false;
  };

  // An advance that marks a character the family has no glyph for.
  static constexpr std::uint16_t GLIFSIZ = 0xFFFF;
  // The most catalog bytes a file may inflate to: the shipped catalogs are
  // some tens of megabytes, and a deflate bomb must not exhaust memory.
  static constexpr std::size_t HAM_SINIRI = std::size_t(256) << 20;

  static const std::vector<std::uint32_t>& HARFLER();  // the 98 characters
  // The file version this program reads and writes; a file of another
  // version (an older program's one raw DEFLATE stream) loads as nothing.
  static constexpr std::uint8_t SURUM = 2;
  // Catalog bytes per compressed piece of a file the encoder writes.
  static constexpr std::size_t PARCA = std::size_t(1) << 20;
  // Nothing when the file cannot be read, is not a catalog file of version
  // SURUM, a piece does not inflate to its length, the pieces come to more
  // than HAM_SINIRI, or they are not a whole catalog.
  static std::shared_ptr<const WebDizin> yukle(const std::filesystem::path& yol);
  // The same, from the bytes of a file (tests, fuzzing).
  static std::shared_ptr<const WebDizin> yukleBaytlar(std::string_view dosya);
  // The same, from catalog bytes that are already inflated.
  static std::shared_ptr<const WebDizin> cozBaytlar(std::string ham);
  // The bytes of a catalog file; nothing when a family's files cannot be read
  // (the caller reports which).
  static std::optional<std::vector<std::uint8_t>> kodla(const std::vector<KodlanacakAile>& aileler,
                                                        std::uint16_t em);
  // The file of catalog bytes `ham`, in pieces of `parca` bytes; nothing
  // when zlib fails or the bytes need more than 65535 pieces.
  static std::optional<std::vector<std::uint8_t>> dosyaYap(std::string_view ham,
                                                           std::size_t parca = PARCA);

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
