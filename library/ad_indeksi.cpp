/*
 * Entries are appended unsorted, sorted once by hash, and then found by a binary search over the
 * hashes.
 */
#include "library/ad_indeksi.hpp"

#include <algorithm>
#include <functional>

namespace glifora {

void AdIndeksi::ayir(std::size_t girdi, std::size_t bayt) {
  girdiler_.reserve(girdi);
  anahtarlar_.reserve(bayt);
}

void AdIndeksi::ekle(std::string_view a, std::int64_t id) {
  // The buffer's size before the append is where this key will start, so the entry goes in first.
  // An offset stays right when the buffer reallocates; a view into it would not.
  girdiler_.push_back({std::hash<std::string_view>{}(a), anahtarlar_.size(),
                       static_cast<std::uint32_t>(a.size()), id});
  anahtarlar_.append(a);
}

void AdIndeksi::bitir() {
  // Equal keys end up side by side in id order, which is the index order.
  std::sort(girdiler_.begin(), girdiler_.end(), [this](const Girdi& x, const Girdi& y) {
    if (x.ozet != y.ozet) return x.ozet < y.ozet;
    if (int c = anahtar(x).compare(anahtar(y)); c != 0) return c < 0;
    return x.id < y.id;
  });
  girdiler_.shrink_to_fit();
  anahtarlar_.shrink_to_fit();
}

std::vector<std::int64_t> AdIndeksi::bul(std::string_view a) const {
  const std::size_t ozet = std::hash<std::string_view>{}(a);
  auto it = std::lower_bound(girdiler_.begin(), girdiler_.end(), ozet,
                             [](const Girdi& g, std::size_t o) { return g.ozet < o; });
  std::vector<std::int64_t> idler;
  for (; it != girdiler_.end() && it->ozet == ozet; ++it) {
    // Different keys can share a hash, so the text decides.
    if (anahtar(*it) == a) idler.push_back(it->id);
  }
  return idler;
}

}  // namespace glifora
