#include "library/dizin_okuyucu.hpp"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace glifora {
namespace {

using nlohmann::json;

enum class Alan : std::uint8_t {
  id, kok, grup, aile, stil, ps, tamAd, yol, tr, eksik, tur, ttc, boyut, zaman, silindi,
  bilinmeyen
};
constexpr std::uint32_t GEREKLI = (1u << static_cast<int>(Alan::silindi)) - 1;

// Called for every key of every face, so it looks at the length and one
// letter before comparing whole names.
Alan alanAdi(const std::string& k) {
  auto esit = [&](const char* ad, Alan a) { return k == ad ? a : Alan::bilinmeyen; };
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
      return esit("stil", Alan::stil);
    case 5:
      if (k[0] == 't') return esit("tamAd", Alan::tamAd);
      if (k[0] == 'e') return esit("eksik", Alan::eksik);
      if (k[0] == 'b') return esit("boyut", Alan::boyut);
      return esit("zaman", Alan::zaman);
    case 7:
      return esit("silindi", Alan::silindi);
    default:
      return Alan::bilinmeyen;
  }
}

// Builds faces from parser events. `tek` reads one object instead of an
// array of them. Returning false stops the parse and fails the read.
class YuzOkuyucu : public nlohmann::json_sax<json> {
 public:
  explicit YuzOkuyucu(bool tek) : tek_(tek) {}

  std::vector<Yuz> yuzler;
  bool bitti = false;

  bool null() override {
    if (yokSay()) return true;
    // A null "silindi" is taken as absent; every other field must have a value.
    return derinlik_ == 2 && alan_ == Alan::silindi;
  }
  bool boolean(bool v) override {
    if (!deger()) return yokSay();
    if (alan_ == Alan::ttc) {
      yuz_->ttc = v;
      return isaretle(Alan::ttc);
    }
    if (alan_ == Alan::silindi) {
      yuz_->silindi = v;
      return true;
    }
    return false;
  }
  bool number_integer(number_integer_t v) override { return tamsayi(v); }
  bool number_unsigned(number_unsigned_t v) override {
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return yokSay();
    }
    return tamsayi(static_cast<std::int64_t>(v));
  }
  bool number_float(number_float_t v, const string_t&) override {
    if (!deger()) return yokSay();
    if (alan_ != Alan::zaman) return false;
    yuz_->zaman = v;
    return isaretle(Alan::zaman);
  }
  bool string(string_t& v) override {
    if (!deger()) return yokSay();
    std::string* hedef = metinAlani();
    if (!hedef) return false;
    *hedef = std::move(v);
    return isaretle(alan_);
  }
  bool binary(binary_t&) override { return false; }

  bool start_object(std::size_t) override {
    if (atla_ || (derinlik_ == 2 && alan_ == Alan::bilinmeyen)) {
      ++atla_;
      return true;
    }
    if (derinlik_ != (tek_ ? 0 : 1)) return false;
    derinlik_ = 2;
    // Filled where it stands: moving a hundred thousand records into place
    // costs as much as parsing them.
    yuz_ = &yuzler.emplace_back();
    bulunan_ = 0;
    alan_ = Alan::bilinmeyen;
    return true;
  }
  bool end_object() override {
    if (atla_) {
      --atla_;
      return true;
    }
    if (derinlik_ != 2 || (bulunan_ & GEREKLI) != GEREKLI) return false;
    derinlik_ = tek_ ? 0 : 1;
    if (tek_) bitti = true;
    return true;
  }
  bool start_array(std::size_t elements) override {
    if (atla_ || (derinlik_ == 2 && alan_ == Alan::bilinmeyen)) {
      ++atla_;
      return true;
    }
    if (tek_ || derinlik_ != 0) return false;
    derinlik_ = 1;
    if (elements != std::size_t(-1)) yuzler.reserve(elements);
    return true;
  }
  bool end_array() override {
    if (atla_) {
      --atla_;
      return true;
    }
    if (derinlik_ != 1) return false;
    derinlik_ = 0;
    bitti = true;
    return true;
  }
  bool key(string_t& k) override {
    if (atla_) return true;
    alan_ = alanAdi(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // True when the event is the value of a known field of the current face.
  bool deger() const { return !atla_ && derinlik_ == 2 && alan_ != Alan::bilinmeyen; }

  // Values inside an unknown key's value are skipped.
  bool yokSay() const { return atla_ || (derinlik_ == 2 && alan_ == Alan::bilinmeyen); }

  bool isaretle(Alan a) {
    bulunan_ |= 1u << static_cast<int>(a);
    return true;
  }

  bool tamsayi(std::int64_t v) {
    if (!deger()) return yokSay();
    switch (alan_) {
      case Alan::id:
        yuz_->id = v;
        return isaretle(alan_);
      case Alan::boyut:
        yuz_->boyut = v;
        return isaretle(alan_);
      case Alan::zaman:
        yuz_->zaman = static_cast<double>(v);
        return isaretle(alan_);
      default:
        return false;
    }
  }

  std::string* metinAlani() {
    switch (alan_) {
      case Alan::kok: return &yuz_->kok;
      case Alan::grup: return &yuz_->grup;
      case Alan::aile: return &yuz_->aile;
      case Alan::stil: return &yuz_->stil;
      case Alan::ps: return &yuz_->ps;
      case Alan::tamAd: return &yuz_->tamAd;
      case Alan::yol: return &yuz_->yol;
      case Alan::tr: return &yuz_->tr;
      case Alan::eksik: return &yuz_->eksik;
      case Alan::tur: return &yuz_->tur;
      default: return nullptr;
    }
  }

  bool tek_;
  int derinlik_ = 0;  // 0 outside, 1 in the array, 2 in a face
  int atla_ = 0;      // nesting inside a value of an unknown key
  Alan alan_ = Alan::bilinmeyen;
  std::uint32_t bulunan_ = 0;
  Yuz* yuz_ = nullptr;  // the face being read, the last of `yuzler`
};

template <typename Iterator>
bool oku(Iterator bas, Iterator son, YuzOkuyucu& okuyucu) {
  bool tamam = json::sax_parse(bas, son, &okuyucu, json::input_format_t::json, /*strict=*/true);
  return tamam && okuyucu.bitti;
}

// The parser does not know the length of the array up front; a stored face
// takes a few hundred bytes, so this is about enough without growing.
constexpr std::size_t YUZ_BAYT_TAHMINI = 256;

}  // namespace

std::optional<std::vector<Yuz>> yuzDizisiOku(std::string_view metin) {
  YuzOkuyucu okuyucu(false);
  okuyucu.yuzler.reserve(metin.size() / YUZ_BAYT_TAHMINI);
  if (!oku(metin.begin(), metin.end(), okuyucu)) return std::nullopt;
  return std::move(okuyucu.yuzler);
}

std::optional<Yuz> tekYuzOku(std::string_view metin) {
  YuzOkuyucu okuyucu(true);
  if (!oku(metin.begin(), metin.end(), okuyucu)) return std::nullopt;
  return std::move(okuyucu.yuzler.front());
}

}  // namespace glifora
