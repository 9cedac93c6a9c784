// The finder's loaded fonts, kept between searches and preparations. A font
// is known by its file's identity (path, size and modification time) and
// its PostScript name, so a file replaced in place is loaded afresh rather
// than drawn from its old outlines; and only the most recently used fonts
// stay, so a process that once touched every face of a large library does
// not keep them all. Not thread-safe: the finder's lock guards it.
#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "library/kayitlar.hpp"

namespace glifora {

// Enough for every face of a library of a few thousand, which a search
// compares in full each time; beyond that the least recently used go.
inline constexpr std::size_t FONT_ONBELLEGI = 4096;  // faces kept

// The key of a face's font as its file stands now; nothing when the file
// cannot be looked at (its font is then loaded but not kept).
std::optional<std::string> fontAnahtari(const Yuz& yuz);

template <class Font>
class FontOnbellegi {
 public:
  explicit FontOnbellegi(std::size_t sinir = FONT_ONBELLEGI) : sinir_(sinir) {}

  // The font under the key, now the most recently used; empty when absent.
  Font bul(const std::string& anahtar) {
    const auto it = yer_.find(anahtar);
    if (it == yer_.end()) return {};
    sira_.splice(sira_.begin(), sira_, it->second);
    return it->second->second;
  }

  // Keeps the font as the most recently used, dropping the least recently
  // used beyond the limit.
  void koy(const std::string& anahtar, Font font) {
    if (const auto it = yer_.find(anahtar); it != yer_.end()) {
      it->second->second = std::move(font);
      sira_.splice(sira_.begin(), sira_, it->second);
      return;
    }
    sira_.emplace_front(anahtar, std::move(font));
    yer_.emplace(anahtar, sira_.begin());
    while (sira_.size() > sinir_) {
      yer_.erase(sira_.back().first);
      sira_.pop_back();
    }
  }

  std::size_t size() const { return sira_.size(); }

 private:
  std::size_t sinir_;
  std::list<std::pair<std::string, Font>> sira_;  // most recently used first
  std::unordered_map<std::string, typename std::list<std::pair<std::string, Font>>::iterator> yer_;
};

}  // namespace glifora
