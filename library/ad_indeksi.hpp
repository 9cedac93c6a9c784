// A name → face ids index kept compact: the keys live in one buffer and the
// entries in one array sorted by key hash, so a library of a hundred thousand
// faces costs a few large allocations instead of hundreds of thousands of
// small ones, which is most of what building the index used to take.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glifora {

class AdIndeksi {
 public:
  // Room for about `girdi` entries with keys of `bayt` bytes in all.
  void ayir(std::size_t girdi, std::size_t bayt);
  // Adds `id` under `anahtar`. Ids must be added in ascending order (the
  // index order); the same id may come twice under one key.
  void ekle(std::string_view anahtar, std::int64_t id);
  // Makes the added entries searchable; call once after the last `ekle`.
  void bitir();

  // The ids under the key in index order; empty when none.
  std::vector<std::int64_t> bul(std::string_view anahtar) const;

 private:
  struct Girdi {
    std::size_t ozet;  // hash of the key
    std::uint64_t konum;
    std::uint32_t uzunluk;
    std::int64_t id;
  };
  std::string_view anahtar(const Girdi& g) const { return {anahtarlar_.data() + g.konum, g.uzunluk}; }

  std::string anahtarlar_;
  std::vector<Girdi> girdiler_;
};

}  // namespace glifora
