#include "app/sema.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

#include "platform/font_file.hpp"
#include "platform/glyph_atlas.hpp"
#include "platform/mapped_file.hpp"
#include "platform/preview_line.hpp"
#include "platform/sfnt_face.hpp"

namespace glifora {
namespace fs = std::filesystem;

namespace {

const char* const ONBELLEK = "max-age=86400";

SemaYaniti bulunamadi() { return {}; }

SemaYaniti tamam(std::string tur, std::string govde) {
  SemaYaniti y;
  y.durum = 200;
  y.basliklar = {{"Content-Type", std::move(tur)},
                 {"Content-Length", std::to_string(govde.size())},
                 {"Cache-Control", ONBELLEK}};
  y.govde = std::move(govde);
  return y;
}

// The whole regular file, or nothing (a named pipe is refused, not waited on).
std::optional<std::string> dosyaOku(const fs::path& yol) {
  auto dosya = platform::MappedFile::open(yol.string(), /*populate=*/true);
  if (!dosya) return std::nullopt;
  return std::string(dosya->bytes());
}

int onaltilik(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoded text; nothing for a broken escape.
std::optional<std::string> yuzdeCoz(std::string_view s) {
  std::string sonuc;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      sonuc += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return std::nullopt;
    int a = onaltilik(s[i + 1]), b = onaltilik(s[i + 2]);
    if (a < 0 || b < 0) return std::nullopt;
    sonuc += static_cast<char>(a * 16 + b);
    i += 2;
  }
  return sonuc;
}

// Hands `her` each key and percent-decoded value of a query ("k=v&k=v"; a
// part without "=" is skipped). False when a value is no valid escape or
// `her` refuses it.
template <class Her>
bool sorguyuGez(std::string_view sorgu, Her&& her) {
  while (!sorgu.empty()) {
    const auto ve = sorgu.find('&');
    const std::string_view parca = sorgu.substr(0, ve);
    sorgu = ve == std::string_view::npos ? "" : sorgu.substr(ve + 1);
    const auto esit = parca.find('=');
    if (esit == std::string_view::npos) continue;
    auto deger = yuzdeCoz(parca.substr(esit + 1));
    if (!deger || !her(parca.substr(0, esit), std::move(*deger))) return false;
  }
  return true;
}

// "7", "+7", "-7"; nothing for anything else or an overflow.
std::optional<std::int64_t> ondalik(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::string_view rakamlar = s;
  if (!rakamlar.empty() && rakamlar.front() == '-') rakamlar.remove_prefix(1);
  if (rakamlar.empty()) return std::nullopt;
  for (char c : rakamlar) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int64_t n = 0;
  auto [son, hata] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (hata != std::errc() || son != s.data() + s.size()) return std::nullopt;
  return n;
}

constexpr std::string_view ON = "glifora://";

}  // namespace

bool Sema::cizimMi(std::string_view url) {
  return url.starts_with("glifora://p/") || url.starts_with("glifora://g/");
}

std::string Sema::cizimYeri(std::string_view url) {
  // Each page of a glyph grid is wanted beside the others.
  if (url.starts_with("glifora://g/")) return std::string(url);
  const auto soru = url.find('?');
  if (soru == std::string_view::npos) return std::string(url);
  std::string_view sorgu = url.substr(soru + 1);
  while (!sorgu.empty()) {
    const auto ve = sorgu.find('&');
    const std::string_view parca = sorgu.substr(0, ve);
    sorgu = ve == std::string_view::npos ? "" : sorgu.substr(ve + 1);
    if (parca.starts_with("y=")) return std::string(url.substr(0, soru)) + "?" + std::string(parca);
  }
  return std::string(url);
}

std::string Sema::icerikTuru(const std::string& ad) {
  auto nokta = ad.rfind('.');
  std::string uzanti = nokta == std::string::npos ? "" : ad.substr(nokta + 1);
  if (uzanti == "html") return "text/html; charset=utf-8";
  if (uzanti == "png") return "image/png";
  if (uzanti == "svg") return "image/svg+xml";
  if (uzanti == "css") return "text/css";
  if (uzanti == "js") return "text/javascript";
  return "application/octet-stream";
}

SemaYaniti Sema::yanit(std::string_view url) const {
  // Whatever fails in answering (a hostile font, memory running out) fails
  // this request alone: it is answered 404 and the program goes on.
  try {
    return cevapla(url);
  } catch (...) {
    return bulunamadi();
  }
}

SemaYaniti Sema::cevapla(std::string_view url) const {
  if (!url.starts_with(ON)) return bulunamadi();
  url.remove_prefix(ON.size());
  url = url.substr(0, url.find('#'));
  // The query is not part of the path.
  const auto soru = url.find('?');
  const std::string_view sorgu = soru == std::string_view::npos ? "" : url.substr(soru + 1);
  url = url.substr(0, soru);
  auto bolu = url.find('/');
  std::string_view host = url.substr(0, bolu);
  std::string_view yol = bolu == std::string_view::npos ? "" : url.substr(bolu);
  auto sonBolu = yol.rfind('/');
  std::string_view son = sonBolu == std::string_view::npos ? yol : yol.substr(sonBolu + 1);

  if (host == "f") return yuzDosyasi(son);
  if (host == "app") return sayfaDosyasi(son);
  if (host == "p") return onizleme(son, sorgu);
  if (host == "g") return glifler(son, sorgu);
  return bulunamadi();
}

SemaYaniti Sema::yuzDosyasi(std::string_view ad) const {
  auto id = ondalik(ad);
  if (!id) return bulunamadi();
  auto yuz = k_.yuz(*id);
  if (!yuz) return bulunamadi();
  auto dosya = platform::MappedFile::open(yuz->yol, false);
  if (!dosya) return bulunamadi();
  // A face of a collection goes alone: the page holds what it is sent for as
  // long as it shows the face, and shows only the first face of a
  // collection. Where the name picks no single face (a named instance of a
  // variable font, a damaged collection) the whole file goes.
  std::string icerik;
  if (auto tek = platform::collectionFaceNamed(dosya->bytes(), yuz->ps)) {
    icerik = std::move(*tek);
  } else {
    icerik = dosya->bytes();
  }
  std::string kucuk = Kutuphane::kucukHarf(yuz->yol);
  return tamam(kucuk.ends_with("otf") ? "font/otf" : "font/ttf", std::move(icerik));
}

SemaYaniti Sema::onizleme(std::string_view ad, std::string_view sorgu) const {
  platform::PreviewLine satir;
  bool metinVar = false;
  double genislik = satir.maxWidth;
  struct Olcu {
    std::string_view ad;
    platform::PreviewRange aralik;
    double* hedef;
  };
  const Olcu olculer[] = {{"b", platform::kPreviewSizes, &satir.size},
                          {"o", platform::kPreviewScales, &satir.scale},
                          {"g", platform::kPreviewWidths, &genislik}};
  const bool gecerli = sorguyuGez(sorgu, [&](std::string_view anahtar, std::string deger) {
    if (anahtar == "m") {
      satir.text = std::move(deger);
      metinVar = true;
    } else if (auto o = std::find_if(std::begin(olculer), std::end(olculer),
                                     [&](const Olcu& x) { return x.ad == anahtar; });
               o != std::end(olculer)) {
      auto n = o->aralik.read(deger);
      if (!n) return false;
      *o->hedef = *n;
    } else if (anahtar == "r") {
      auto renk = platform::readPreviewColour(deger);
      if (!renk) return false;
      satir.colour = *renk;
    } else if (anahtar == "oz") {
      auto ozellikler = platform::readPreviewFeatures(deger);
      if (!ozellikler) return false;
      satir.features = std::move(*ozellikler);
    } else if (anahtar == "ek") {
      auto eksenler = platform::readPreviewVariations(deger);
      if (!eksenler) return false;
      satir.variations = std::move(*eksenler);
    }
    return true;
  });
  if (!gecerli) return bulunamadi();
  if (!metinVar) return bulunamadi();
  satir.maxWidth = int(genislik);
  auto id = ondalik(ad);
  if (!id) return bulunamadi();
  auto yuz = k_.yuz(*id);
  if (!yuz) return bulunamadi();
  satir.path = yuz->yol;
  // The face's place in its file (a face of a collection, a named
  // instance); the first face when the file has changed since the scan.
  satir.faceIndex = platform::faceIndexNamed(yuz->yol, yuz->ps).value_or(0);
  // A picture without ink (every glyph refused or off the picture) is no
  // preview: the page keeps the face's name in its place.
  auto resim = platform::drawPreviewLine(satir);
  if (!resim) return bulunamadi();
  return tamam("image/png", std::string(resim.png.begin(), resim.png.end()));
}

SemaYaniti Sema::glifler(std::string_view ad, std::string_view sorgu) const {
  platform::GlyphAtlasRequest istek;
  std::optional<std::int64_t> bas, adet, hucre;
  const bool gecerli = sorguyuGez(sorgu, [&](std::string_view anahtar, const std::string& deger) {
    std::optional<std::int64_t>* sayi =
        anahtar == "s" ? &bas : anahtar == "n" ? &adet : anahtar == "b" ? &hucre : nullptr;
    if (sayi) {
      *sayi = ondalik(deger);
      return sayi->has_value();
    }
    if (anahtar == "r") {
      auto renk = platform::readPreviewColour(deger);
      if (!renk) return false;
      istek.colour = *renk;
    }
    return true;
  });
  if (!gecerli) return bulunamadi();
  if (!bas || !adet || !hucre || *hucre < platform::kMinAtlasCell || *hucre > platform::kMaxAtlasCell) {
    return bulunamadi();
  }
  istek.first = *bas;
  istek.count = *adet;
  istek.cell = int(*hucre);
  auto id = ondalik(ad);
  if (!id) return bulunamadi();
  auto yuz = k_.yuz(*id);
  if (!yuz || yuz->olu()) return bulunamadi();
  istek.path = yuz->yol;
  istek.faceIndex = platform::faceIndexNamed(yuz->yol, yuz->ps).value_or(0);
  // The glyph count is the face's: a page past it, a count or cell out of
  // bounds, a face that cannot be read are all 404.
  auto png = platform::drawGlyphAtlas(istek);
  if (!png) return bulunamadi();
  return tamam("image/png", std::string(png->begin(), png->end()));
}

SemaYaniti Sema::sayfaDosyasi(std::string_view ham) const {
  auto coz = yuzdeCoz(ham);
  if (!coz) return bulunamadi();
  std::string ad = coz->empty() ? "index.html" : *coz;
  // The name must stay a single entry of the page folder.
  if (ad == "." || ad == ".." ||
      ad.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    return bulunamadi();
  }
  auto icerik = dosyaOku(sayfa_ / ad);
  if (!icerik) return bulunamadi();
  return tamam(icerikTuru(ad), std::move(*icerik));
}

}  // namespace glifora
