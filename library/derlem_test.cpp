// The library over the font corpus that scripts/test-fonts installs (Debian
// font packages and Google Fonts families), checked against fontconfig's own
// reading of the same files. Skips when the corpus is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "library/kutuphane.hpp"
#include "library/test_ev.hpp"
#include "platform/places.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;

fs::path derlemKlasoru() {
  if (const char* v = std::getenv("GLIFORA_FONT_CORPUS"); v && *v) return v;
  if (const char* v = std::getenv("XDG_CACHE_HOME"); v && *v) {
    return fs::path(v) / "glifora" / "font-corpus";
  }
  return platform::homeDir() / ".cache" / "glifora" / "font-corpus";
}

std::string komutCiktisi(const std::string& komut) {
  std::string cikti;
  if (FILE* p = ::popen(komut.c_str(), "r")) {
    char tampon[65536];
    while (std::size_t n = std::fread(tampon, 1, sizeof tampon, p)) cikti.append(tampon, n);
    ::pclose(p);
  }
  return cikti;
}

bool fontUzantili(const std::string& yol) {
  std::string u = fs::path(yol).extension().string();
  if (u.empty()) return false;
  return UZANTILAR.count(Kutuphane::kucukHarf(u.substr(1))) > 0;
}

TEST(Derlem, EveryFaceFontconfigSeesIsIndexedOnceWithItsPostScriptName) {
  const fs::path derlem = derlemKlasoru();
  if (!fs::is_directory(derlem / "google")) {
    GTEST_SKIP() << "no font corpus at " << derlem << " (install it with scripts/test-fonts)";
  }
  std::vector<std::string> klasorler;
  for (const char* alt : {"google", "debian"}) {
    if (fs::is_directory(derlem / alt)) klasorler.push_back(Kutuphane::gercekYol(derlem / alt));
  }

  test::GeciciEv ev;
  Kutuphane k(ev.yerler());
  k.ayarDegistir([&](Ayarlar& a) { a.klasorler = klasorler; });
  k.tara();
  const auto ilk = k.anlik().yuzler;

  // fontconfig lists a variable font once more as a whole; only its named
  // instances are faces of the library.
  std::string komut = "fc-scan --format '%{file}\\t%{variable}\\t%{postscriptname}\\n'";
  for (const std::string& kl : klasorler) komut += " '" + kl + "'";
  std::multiset<std::pair<std::string, std::string>> fontconfig, bizim;
  std::istringstream satirlar(komutCiktisi(komut + " 2>/dev/null"));
  for (std::string satir; std::getline(satirlar, satir);) {
    std::istringstream alanlar(satir);
    std::string dosya, degisken, ps;
    std::getline(alanlar, dosya, '\t');
    std::getline(alanlar, degisken, '\t');
    std::getline(alanlar, ps);
    if (degisken != "True" && fontUzantili(dosya)) fontconfig.insert({dosya, ps});
  }
  for (const Yuz& y : *ilk) {
    EXPECT_FALSE(y.olu());
    EXPECT_FALSE(y.aile.empty());
    EXPECT_FALSE(y.stil.empty());
    EXPECT_TRUE(y.tur == "sans" || y.tur == "serif" || y.tur == "yazi" || y.tur == "mono" ||
                y.tur == "simge")
        << y.yol << ": " << y.tur;
    bizim.insert({y.yol, y.ps});
  }
  ASSERT_GT(fontconfig.size(), 500u) << "fc-scan read too little of the corpus";
  std::vector<std::pair<std::string, std::string>> yalnizFontconfig, yalnizBizim;
  std::set_difference(fontconfig.begin(), fontconfig.end(), bizim.begin(), bizim.end(),
                      std::back_inserter(yalnizFontconfig));
  std::set_difference(bizim.begin(), bizim.end(), fontconfig.begin(), fontconfig.end(),
                      std::back_inserter(yalnizBizim));
  for (const auto& [dosya, ps] : yalnizFontconfig) ADD_FAILURE() << "missing: " << dosya << " " << ps;
  for (const auto& [dosya, ps] : yalnizBizim) ADD_FAILURE() << "extra: " << dosya << " " << ps;

  // Nothing changed on disk: the rescan reuses every record and keeps every id.
  k.tara();
  EXPECT_EQ(*k.anlik().yuzler, *ilk);
}

}  // namespace
}  // namespace glifora
