// Every font prototype vector ever computed, under a text key, in memory and
// in one binary file of the support folder, so that each face or catalog
// family is embedded once for as long as its file does not change.
//
// File: magic 0x46414731, the entry count, then per entry the key's byte
// length, the key (UTF-8) and 128 floats; all little-endian 32-bit values.
//
// The object has no lock of its own: the finder touches it only under its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/kayitlar.hpp"
#include "platform/stored_file.hpp"

namespace glifora {

class AgOnbellek {
 public:
  static constexpr std::size_t BOYUT = 128;  // floats of a vector
  static constexpr std::uint32_t IMZA = 0x46414731;
  using Vektor = std::vector<float>;

  // Reads the file, if any; a missing, foreign or damaged file loses only
  // what cannot be read (a truncated file keeps the entries before the cut).
  explicit AgOnbellek(std::filesystem::path url);
  // The bytes of a cache file; the same tolerant reading (tests, fuzzing).
  static AgOnbellek baytlardan(std::string_view baytlar);

  // "FONTAG_ONBELLEK" when set, else "agvektor.bin" in the support folder.
  static std::filesystem::path varsayilanYer(const std::filesystem::path& destek);
  // A library face's key: its path, PostScript name and file size in bytes
  // now (0 when unreadable), so a replaced file of another size gets new keys.
  static std::string anahtar(const Yuz& yuz);

  const std::unordered_map<std::string, Vektor>& v() const { return v_; }
  // The vector under the key, or null.
  const Vektor* bul(const std::string& anahtar) const;
  void koy(std::string anahtar, Vektor vektor);
  bool degisti() const { return degisti_; }

  // Writes the whole cache atomically when it changed since the last write,
  // under the support folder's file lock, keeping what other processes
  // stored since; with `tut`, every entry whose key is not in it is dropped
  // first. A failed write leaves the old file.
  void kaydet(const std::set<std::string>* tut = nullptr);
  // The file's bytes for the current entries.
  std::string baytlar() const;

 private:
  AgOnbellek() = default;
  void oku(std::string_view baytlar);

  std::unordered_map<std::string, Vektor> v_;
  std::filesystem::path url_;
  std::optional<platform::FileIdentity> kimlik_;  // of the file as last read or written
  bool degisti_ = false;
};

}  // namespace glifora
