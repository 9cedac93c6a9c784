// catalog_prototypes CATALOG PREFIX OUT: writes the embedding prototypes of
// every face of an outline catalog, made by the network the program ships
// (resources/fontag.onnx, or FONTAG_MODEL), into OUT in the form the finder
// reads beside the catalog. PREFIX is the catalog's key prefix in the
// embedding cache ("gf" for webdizin.bin, "kt" for katalog.bin).
//
// Run by the catalog_prototypes target after the catalogs or the network
// change; a search then needs no prototype of a catalog family computed.
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "embedding/font_ag.hpp"
#include "finder/bufont.hpp"
#include "webcatalog/web_dizin.hpp"

int main(int argc, char** argv) {
  using namespace glifora;
  if (argc != 4) {
    std::fprintf(stderr, "usage: catalog_prototypes CATALOG PREFIX OUT\n");
    return 2;
  }
  const std::shared_ptr<const WebDizin> dizin = WebDizin::yukle(argv[1]);
  if (!dizin) {
    std::fprintf(stderr, "catalog_prototypes: %s is not an outline catalog\n", argv[1]);
    return 1;
  }
  if (!FontAg::shared().hazir()) {
    std::fprintf(stderr, "catalog_prototypes: no embedding network to run\n");
    return 1;
  }
  const std::size_t n = dizin->fontlar().size();
  std::vector<std::size_t> aileler(n);
  std::iota(aileler.begin(), aileler.end(), std::size_t{0});
  std::vector<std::string> anahtarlar(n);
  for (std::size_t i = 0; i < n; ++i) anahtarlar[i] = BuFont::dizinAnahtari(*dizin, argv[2], i);
  const auto liste = BuFont::dizinPrototipHesapla(*dizin, aileler);
  std::size_t var = 0;
  for (const auto& v : liste) var += v.has_value();
  if (!BuFont::hazirPrototipYaz(argv[3], anahtarlar, liste)) {
    std::fprintf(stderr, "catalog_prototypes: cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("%s: %zu of %zu faces have a prototype\n", argv[3], var, n);
  return 0;
}
