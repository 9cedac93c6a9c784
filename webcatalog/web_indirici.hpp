// Downloading a Google Fonts family into a folder.
//
// `indir` asks the download-list service for the family's files, writes the
// licence texts the list carries, fetches the chosen font files all at once
// (one HTTP multi transfer on one background thread, not a thread per file)
// and reports the files written, or one message for the user. The font files
// arrive under hidden temporary names and take their own names together, only
// once every one has arrived: a download that fails part-way leaves the files
// of an earlier download of the family as they were, and removes the folder
// when nothing but licence texts would be left in it. Downloads of the same
// family folder, from any thread or process, take turns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/http/http_transfers.hpp"

namespace glifora::WebIndirici {

// Bounds that keep a misbehaving server from filling memory or the disk. The
// largest families' font files are a few tens of megabytes.
inline constexpr std::uint64_t LISTE_SINIRI = 16u << 20;
inline constexpr std::uint64_t DOSYA_SINIRI = 128u << 20;
// A font file of this many bytes or fewer is an error page, not a font.
inline constexpr std::uint64_t KISA_GOVDE = 100;

// The user-readable failure; `errorDescription` is shown as it is.
struct Hata {
  std::optional<std::string> errorDescription;
};

// The files written, in the order their downloads finished; or the failure.
using Sonuc = std::variant<std::vector<std::filesystem::path>, Hata>;

struct Ayar {
  // Scheme and host (and port) of the list service; the path is "/download/list".
  std::string listeSunucusu = "https://fonts.google.com";
  // The only host font files are fetched from.
  std::string dosyaSunucusu = "fonts.gstatic.com";
  platform::HttpLimits sureler;
  std::uint64_t listeSiniri = LISTE_SINIRI;
  std::uint64_t dosyaSiniri = DOSYA_SINIRI;

  // The defaults, with GLIFORA_GOOGLE_FONTS_LIST and GLIFORA_GOOGLE_FONTS_STATIC
  // in the environment replacing the two addresses (a local server in tests).
  static Ayar ortamdan();
};

// Downloads the family `aile` (as Google Fonts spells it) into `hedef`.
// Returns at once; `bitince` is called exactly once, on a background thread.
void indir(const std::string& aile, const std::filesystem::path& hedef,
           std::function<void(Sonuc)> bitince, const Ayar& ayar = Ayar::ortamdan());

}  // namespace glifora::WebIndirici
