// The numbers of catalog bytes: little-endian integers and LEB128, the
// outline deltas zigzagged. Shared by the reader, the drawing and the encoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glifora::web_dizin_baytlari {

// Reads forward from a position; every read checks the length first and
// gives nothing (and stays where it was) when the bytes end too early.
class Okuyucu {
 public:
  explicit Okuyucu(std::string_view baytlar, std::size_t konum = 0) : b_(baytlar), p_(konum) {}

  std::size_t konum() const { return p_; }
  bool bitti() const { return p_ >= b_.size(); }

  std::optional<std::uint8_t> u8() {
    if (p_ >= b_.size()) return std::nullopt;
    return std::uint8_t(b_[p_++]);
  }
  std::optional<std::uint16_t> u16() {
    const auto s = baytlar(2);
    if (!s) return std::nullopt;
    return std::uint16_t(bayt(*s, 0) | bayt(*s, 1) << 8);
  }
  std::optional<std::uint32_t> u32() {
    const auto s = baytlar(4);
    if (!s) return std::nullopt;
    return bayt(*s, 0) | bayt(*s, 1) << 8 | bayt(*s, 2) << 16 | bayt(*s, 3) << 24;
  }
  std::optional<std::string_view> baytlar(std::size_t n) {
    if (p_ > b_.size() || b_.size() - p_ < n) return std::nullopt;
    const std::string_view s = b_.substr(p_, n);
    p_ += n;
    return s;
  }
  // Unsigned LEB128; nothing when the bytes end inside the number or it does
  // not fit 64 bits.
  std::optional<std::uint64_t> leb128() {
    std::uint64_t deger = 0;
    std::size_t p = p_;
    for (int kaydir = 0; kaydir < 64; kaydir += 7) {
      if (p >= b_.size()) return std::nullopt;
      const std::uint64_t c = static_cast<unsigned char>(b_[p++]);
      if (kaydir == 63 && (c & 0x7E)) return std::nullopt;
      deger |= (c & 0x7F) << kaydir;
      if (!(c & 0x80)) {
        p_ = p;
        return deger;
      }
    }
    return std::nullopt;
  }
  std::optional<std::int64_t> zigzag() {
    const auto u = leb128();
    if (!u) return std::nullopt;
    return std::int64_t((*u >> 1) ^ (~(*u & 1) + 1));
  }

 private:
  static std::uint32_t bayt(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
  }
  std::string_view b_;
  std::size_t p_;
};

inline void u16Yaz(std::string& out, std::uint16_t v) {
  out += char(v & 0xFF);
  out += char(v >> 8);
}
inline void u32Yaz(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
inline void leb128Yaz(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out += char((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out += char(v);
}
inline void zigzagYaz(std::string& out, std::int64_t v) {
  leb128Yaz(out, (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63));
}

}  // namespace glifora::web_dizin_baytlari
