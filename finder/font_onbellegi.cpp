/*
 * Joins a face's fields and its file's current state into one key, parted by \x01; the error_code
 * overloads turn a failed lookup into nullopt, not an exception.
 */
#include "finder/font_onbellegi.hpp"

#include <filesystem>

namespace glifora {

std::optional<std::string> fontAnahtari(const Yuz& yuz) {
  std::error_code hata;
  const auto boyut = std::filesystem::file_size(yuz.yol, hata);
  if (hata) return std::nullopt;
  const auto zaman = std::filesystem::last_write_time(yuz.yol, hata);
  if (hata) return std::nullopt;
  return yuz.yol + '\x01' + yuz.ps + '\x01' + std::to_string(boyut) + '\x01' +
         std::to_string(zaman.time_since_epoch().count());
}

}  // namespace glifora
