#include "library/dizin_okuyucu.hpp"

#include <simdjson.h>

#include <cstdint>

namespace glifora {
namespace {

namespace dom = simdjson::dom;

static_assert(DIZIN_DOLGUSU >= simdjson::SIMDJSON_PADDING);

// The fields from `silindi` on are optional.
enum class Alan : std::uint8_t {
  id, kok, grup, aile, stil, ps, tamAd, yol, tr, eksik, tur, ttc, boyut, zaman, silindi,
  tipAile, tipStil, ornek, yazi, bilinmeyen
};
constexpr std::uint32_t GEREKLI = (1u << static_cast<int>(Alan::silindi)) - 1;

// Called for every key of every face, so it looks at the length and one
// letter before comparing whole names.
Alan alanAdi(std::string_view k) {
  auto esit = [&](std::string_view ad, Alan a) { return k == ad ? a : Alan::bilinmeyen; };
  switch (k.size()) {
    case 2:
      if (k[0] == 'i') return esit("id", Alan::id);
      if (k[0] == 'p') return esit("ps", Alan::ps);
      return esit("tr", Alan::tr);
    case 3:
      if (k[0] == 'k') return esit("kok", Alan::kok);
      if (k[0] == 'y') return esit("yol", Alan::yol);
      if (k[1] == 'u') return esit("tur", Alan::tur);
      return esit("ttc", Alan::ttc);
    case 4:
      if (k[0] == 'g') return esit("grup", Alan::grup);
      if (k[0] == 'a') return esit("aile", Alan::aile);
      if (k[0] == 'y') return esit("yazi", Alan::yazi);
      return esit("stil", Alan::stil);
    case 5:
      if (k[0] == 't') return esit("tamAd", Alan::tamAd);
      if (k[0] == 'e') return esit("eksik", Alan::eksik);
      if (k[0] == 'b') return esit("boyut", Alan::boyut);
      if (k[0] == 'o') return esit("ornek", Alan::ornek);
      return esit("zaman", Alan::zaman);
    case 7:
      if (k[0] == 's') return esit("silindi", Alan::silindi);
      if (k[3] == 'A') return esit("tipAile", Alan::tipAile);
      return esit("tipStil", Alan::tipStil);
    default:
      return Alan::bilinmeyen;
  }
}

std::string* metinAlani(Yuz& y, Alan a) {
  switch (a) {
    case Alan::kok: return &y.kok;
    case Alan::grup: return &y.grup;
    case Alan::aile: return &y.aile;
    case Alan::stil: return &y.stil;
    case Alan::ps: return &y.ps;
    case Alan::tamAd: return &y.tamAd;
    case Alan::yol: return &y.yol;
    case Alan::tr: return &y.tr;
    case Alan::eksik: return &y.eksik;
    case Alan::tur: return &y.tur;
    case Alan::tipAile: return &y.tipAile;
    case Alan::tipStil: return &y.tipStil;
    case Alan::ornek: return &y.ornek;
    case Alan::yazi: return &y.yazi;
    default: return nullptr;
  }
}

// Fills `y` from one object: every field before `silindi` present with its
// JSON type, the optional ones with theirs when present (null is taken as
// absent), integers within the signed 64-bit range; unknown keys are ignored
// and a repeated key's last value wins.
bool yuzDoldur(dom::element e, Yuz& y) {
  dom::object nesne;
  if (e.get(nesne)) return false;
  std::uint32_t bulunan = 0;
  for (dom::key_value_pair alan : nesne) {
    const Alan a = alanAdi(alan.key);
    if (a == Alan::bilinmeyen) continue;
    const dom::element& v = alan.value;
    switch (a) {
      case Alan::id:
      case Alan::boyut: {
        if (!v.is_int64()) return false;
        (a == Alan::id ? y.id : y.boyut) = v.get_int64().value_unsafe();
        break;
      }
      case Alan::zaman:
        if (v.is_int64()) {
          y.zaman = static_cast<double>(v.get_int64().value_unsafe());
        } else if (v.type() == dom::element_type::DOUBLE) {
          y.zaman = v.get_double().value_unsafe();
        } else {
          return false;
        }
        break;
      case Alan::ttc:
        if (!v.is_bool()) return false;
        y.ttc = v.get_bool().value_unsafe();
        break;
      case Alan::silindi:
        if (v.is_null()) {
          y.silindi.reset();
        } else if (v.is_bool()) {
          y.silindi = v.get_bool().value_unsafe();
        } else {
          return false;
        }
        continue;  // optional: not counted
      case Alan::tipAile:
      case Alan::tipStil:
      case Alan::ornek:
      case Alan::yazi: {
        std::string_view metin;
        if (v.is_null()) {
          metinAlani(y, a)->clear();
        } else if (v.get(metin)) {
          return false;
        } else {
          metinAlani(y, a)->assign(metin);
        }
        continue;  // optional: not counted
      }
      default: {
        std::string_view metin;
        if (v.get(metin)) return false;
        metinAlani(y, a)->assign(metin);
        break;
      }
    }
    bulunan |= 1u << static_cast<int>(a);
  }
  return (bulunan & GEREKLI) == GEREKLI;
}

// The parser's buffers run to a few times the text's size; they go with it
// rather than stay with the thread.
simdjson::simdjson_result<dom::element> ayristir(dom::parser& parser, std::string_view metin,
                                                 std::size_t kapasite) {
  const bool dolgulu = kapasite >= metin.size() + simdjson::SIMDJSON_PADDING;
  return parser.parse(metin.data(), metin.size(), /*realloc_if_needed=*/!dolgulu);
}

}  // namespace

std::optional<std::vector<Yuz>> yuzDizisiOku(std::string_view metin, std::size_t kapasite) {
  dom::parser parser;
  dom::array dizi;
  if (ayristir(parser, metin, kapasite).get(dizi)) return std::nullopt;
  std::vector<Yuz> yuzler(dizi.size());
  std::size_t i = 0;
  for (dom::element e : dizi) {
    // Filled where it stands: moving a hundred thousand records into place
    // costs as much as parsing them.
    if (!yuzDoldur(e, yuzler[i++])) return std::nullopt;
  }
  return yuzler;
}

std::optional<Yuz> tekYuzOku(std::string_view metin) {
  dom::parser parser;
  dom::element e;
  if (ayristir(parser, metin, 0).get(e)) return std::nullopt;
  Yuz y;
  if (!yuzDoldur(e, y)) return std::nullopt;
  return y;
}

}  // namespace glifora
