// Outline catalogs: whatever the bytes (as a file's raw DEFLATE data, and as
// catalog bytes already inflated), a catalog loads whole with its invariants
// or not at all, and drawing any of its glyphs and laying out text stays
// within its bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/path.hpp"
#include "webcatalog/web_dizin.hpp"

namespace {

using glifora::WebDizin;

void exercise(const WebDizin& d) {
  const std::size_t n = d.harfler().size();
  for (const WebDizin::Font& f : d.fontlar()) {
    if (f.ilerleme.size() != n || f.ofs.size() != n) std::abort();
    for (std::int32_t o : f.ofs) {
      if (o < 0 || std::size_t(o) > d.ham().size()) std::abort();
    }
  }
  for (const auto& [harf, no] : d.harfNo()) {
    if (no < 0 || std::size_t(no) >= n || d.harfler()[std::size_t(no)] != harf) std::abort();
  }
  // A few families and glyphs: enough to reach every kind of damage.
  for (std::size_t a = 0; a < d.fontlar().size() && a < 4; ++a) {
    glifora::platform::Path yol;
    for (std::size_t h = 0; h < n && h < 128; ++h) {
      if (d.fontlar()[a].ilerleme[h] != WebDizin::GLIFSIZ) d.harfYolu(a, h, yol, 3, 5, 16);
    }
    (void)glifora::platform::fillGrey(yol, 24, 24);
    const WebDizin::Yerlesim y = d.yerlesim(a, "Ab \xC3\x9F\xC4\x9F\xFF", 32);
    if (y.eksik < 0 || y.konum.size() > 6) std::abort();
    (void)d.metinYolu(a, "Hamburgefonstiv", 20, 1, 2);
    (void)d.asc(a, 10);
    (void)d.des(a, 10);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (auto d = WebDizin::yukleBaytlar(input)) exercise(*d);
  if (auto d = WebDizin::cozBaytlar(std::string(input))) exercise(*d);
  return 0;
}
