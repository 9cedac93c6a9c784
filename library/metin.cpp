// Name and path helpers shared by the library: locale-free lower-casing, the
// loose key and the real path.
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <system_error>

#include "library/kutuphane.hpp"
#include "platform/places.hpp"

namespace glifora {
namespace fs = std::filesystem;

std::string Kutuphane::kucukHarf(std::string_view metin) {
  // Most font names are ASCII, where the Unicode mapping is plain A-Z → a-z.
  if (std::all_of(metin.begin(), metin.end(), [](char c) { return (c & 0x80) == 0; })) {
    std::string s(metin);
    for (char& c : s) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
  }
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(metin.data(), static_cast<std::int32_t>(metin.size())));
  u.toLower(icu::Locale::getRoot());
  std::string s;
  u.toUTF8String(s);
  return s;
}

std::string Kutuphane::gevsekAnahtar(std::string_view ad) {
  // In UTF-8 every byte of a non-ASCII character has its high bit set, so
  // keeping ASCII letters and digits byte by byte keeps exactly those
  // characters (including the few that lower-case into ASCII, like the
  // Kelvin sign).
  std::string kucuk = kucukHarf(ad);
  std::string anahtar;
  anahtar.reserve(kucuk.size());
  for (char c : kucuk) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) anahtar += c;
  }
  return anahtar;
}

std::string Kutuphane::gercekYol(const std::string& yol) {
  std::error_code ec;
  fs::path p(yol);
  if (!yol.empty() && yol[0] == '~' && (yol.size() == 1 || yol[1] == '/')) {
    p = platform::homeDir() / yol.substr(std::min<std::size_t>(2, yol.size()));
  }
  fs::path gercek = fs::canonical(p, ec);
  if (ec) gercek = p.lexically_normal();
  std::string s = gercek.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace glifora
