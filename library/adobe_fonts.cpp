// The entitlement file is scanned as text, not parsed as XML: a font element
// is what follows "<font>" up to the next one, it counts when it holds the
// installed state, and its name is the text of its first fullName element as
// it stands.
#include "library/adobe_fonts.hpp"

#include <fstream>
#include <iterator>
#include <string_view>

#include "library/kutuphane.hpp"
#include "platform/utf8.hpp"
#include "platform/places.hpp"

namespace glifora::AdobeFonts {
namespace {

constexpr std::string_view FONT = "<font>";
constexpr std::string_view KURULU = "<installState>CC</installState>";
constexpr std::string_view AD_AC = "<fullName>";
constexpr std::string_view AD_KAPA = "</fullName>";

}  // namespace

std::filesystem::path dosya() {
  return platform::homeDir() / "Library/Application Support/Adobe/CoreSync/plugins/livetype/.c" /
         "entitlements.xml";
}

std::set<std::string> etkinler() {
  std::set<std::string> anahtarlar;
  // Read, not mapped: another program rewrites this file whenever it likes.
  std::ifstream f(dosya(), std::ios::binary);
  if (!f) return anahtarlar;
  const std::string icerik((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad() || !gecerliUtf8(icerik)) return anahtarlar;
  std::string_view metin = icerik;
  std::size_t bas = metin.find(FONT);
  while (bas != std::string_view::npos) {
    bas += FONT.size();
    const std::size_t sonraki = metin.find(FONT, bas);
    std::string_view parca = metin.substr(bas, sonraki == std::string_view::npos ? sonraki : sonraki - bas);
    bas = sonraki;
    if (parca.find(KURULU) == std::string_view::npos) continue;
    const std::size_t ac = parca.find(AD_AC);
    if (ac == std::string_view::npos) continue;
    const std::size_t kapa = parca.find(AD_KAPA, ac + AD_AC.size());
    if (kapa == std::string_view::npos) continue;
    anahtarlar.insert(
        Kutuphane::gevsekAnahtar(parca.substr(ac + AD_AC.size(), kapa - ac - AD_AC.size())));
  }
  return anahtarlar;
}

}  // namespace glifora::AdobeFonts
