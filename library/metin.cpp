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

namespace {

bool ascii(std::string_view metin) {
  return std::all_of(metin.begin(), metin.end(), [](char c) { return (c & 0x80) == 0; });
}

char asciiKucuk(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string Kutuphane::kucukHarf(std::string_view metin) {
  // Most font names are ASCII, where the Unicode mapping is plain A-Z → a-z.
  if (ascii(metin)) {
    std::string s(metin);
    std::transform(s.begin(), s.end(), s.begin(), asciiKucuk);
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
  std::string anahtar = ascii(ad) ? std::string(ad) : kucukHarf(ad);
  std::transform(anahtar.begin(), anahtar.end(), anahtar.begin(), asciiKucuk);
  std::erase_if(anahtar, [](char c) { return !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')); });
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
