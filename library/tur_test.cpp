#include "library/tur.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "library/oku.hpp"
#include "platform/places.hpp"
#include "platform/test_fonts.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;
using Ozellik::Olasilik;

fs::path derlemKlasoru() {
  if (const char* v = std::getenv("GLIFORA_FONT_CORPUS"); v && *v) return v;
  if (const char* v = std::getenv("XDG_CACHE_HOME"); v && *v) {
    return fs::path(v) / "glifora" / "font-corpus";
  }
  return platform::homeDir() / ".cache" / "glifora" / "font-corpus";
}

// Reads the files as one family of one library folder and settles it as the
// scan does; the class every classified face ends with (all the same).
std::vector<std::string> aileTurleri(const std::vector<fs::path>& dosyalar) {
  std::vector<Yuz> yuzler;
  std::vector<std::optional<Olasilik>> guven;
  for (const fs::path& d : dosyalar) {
    OkunanDosya o = yuzleriOku(d.string(), "kok", std::nullopt, 0, 0);
    for (std::size_t i = 0; i < o.yuzler.size(); ++i) {
      o.yuzler[i].aile = "aile";  // the corpus decides what belongs together
      yuzler.push_back(o.yuzler[i]);
      guven.push_back(o.guven[i]);
    }
  }
  aileTurleriniBelirle(yuzler, guven);
  std::vector<std::string> turler;
  for (const Yuz& y : yuzler) turler.push_back(y.tur);
  return turler;
}

// Well-known families whose class nobody would argue about, from the corpus
// that scripts/test-fonts installs and the Debian font packages. A family
// whose files are absent is skipped.
TEST(Tur, WellKnownFamilies) {
  struct Durum {
    const char* klasor;  // corpus Google folder, or "" for a Debian family
    const char* ad;      // file name part to keep ("" for all), or the Debian family
    const char* tur;
  };
  const Durum durumlar[] = {
      {"roboto-slab", "", "serif"},   {"zilla-slab", "", "serif"},
      {"bitter", "", "serif"},        {"noto-serif", "", "serif"},
      {"ibm-plex-serif", "Light", "serif"},
      {"alegreya", "", "serif"},      {"young-serif", "", "serif"},
      {"abril-fatface", "", "serif"}, {"amatic-sc", "", "yazi"},
      {"caveat", "", "yazi"},         {"pacifico", "", "yazi"},
      {"inter", "", "sans"},          {"roboto", "", "sans"},
      {"open-sans", "", "sans"},      {"", "DejaVu Sans", "sans"},
  };
  const fs::path google = derlemKlasoru() / "google";
  int denenen = 0;
  for (const Durum& d : durumlar) {
    std::vector<fs::path> dosyalar;
    if (*d.klasor) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(google / d.klasor, ec)) {
        const std::string ad = e.path().filename().string();
        if (e.path().extension() == ".ttf" && ad.find(d.ad) != std::string::npos) {
          dosyalar.push_back(e.path());
        }
      }
    } else if (auto yol = platform::systemFontFile(d.ad); !yol.empty()) {
      dosyalar.push_back(yol);
    }
    if (dosyalar.empty()) continue;
    ++denenen;
    const auto turler = aileTurleri(dosyalar);
    ASSERT_FALSE(turler.empty()) << d.klasor << d.ad;
    for (const std::string& t : turler) EXPECT_EQ(t, d.tur) << d.klasor << " " << d.ad;
  }
  if (denenen == 0) GTEST_SKIP() << "no font corpus (install it with scripts/test-fonts)";
}

Yuz yuz(const std::string& kok, const std::string& aile, const std::string& tur) {
  Yuz y;
  y.kok = kok;
  y.aile = aile;
  y.tur = tur;
  return y;
}

// A family's class is the one with the most confidence over its faces: two
// faces that barely lean one way lose to one face that is sure, a tie in
// faces is no tie in confidence, "yazi?" is settled like any other, and faces
// that flags settled keep their class and take no part.
TEST(Tur, FamilyClassFollowsSummedConfidence) {
  const Olasilik azSans{0.40, 0.35, 0.25, 0}, azSerif{0.34, 0.40, 0.26, 0},
      eminSerif{0.02, 0.95, 0.03, 0}, eminYazi{0.05, 0.05, 0.9, 0}, yaziSans{0.45, 0.05, 0.5, 0};
  std::vector<Yuz> yuzler = {
      yuz("A", "Bir", "sans"),  yuz("A", "Bir", "sans"),  yuz("A", "Bir", "serif"),
      yuz("A", "Iki", "sans"),  yuz("A", "Iki", "serif"),
      yuz("A", "Uc", "sans"),   yuz("A", "Uc", "yazi?"),
      yuz("A", "Dort", "yazi?"),
      yuz("B", "Bir", "serif"),                           // another folder's family
      yuz("A", "Bes", "mono"),  yuz("A", "Bes", "sans"),  // flag-settled face
  };
  const std::vector<std::optional<Olasilik>> guven = {
      azSans, azSans, eminSerif,  // 0.8 sans against 1.3 serif
      azSans, eminSerif,          // one face each
      azSans, yaziSans,           // the upright decides the italic
      eminYazi,                   // a family of one italic stays script
      azSerif,
      std::nullopt, azSans,
  };
  aileTurleriniBelirle(yuzler, guven);
  const char* beklenen[] = {"serif", "serif", "serif", "serif", "serif", "sans",
                            "sans",  "yazi",  "serif", "mono",  "sans"};
  for (std::size_t i = 0; i < yuzler.size(); ++i) EXPECT_EQ(yuzler[i].tur, beklenen[i]) << i;
}

TEST(Tur, StoredClassStandsForItsConfidence) {
  EXPECT_EQ(kayitliGuven("serif"), (Olasilik{0, 1, 0, 0}));
  EXPECT_EQ(kayitliGuven("yazi"), (Olasilik{0, 0, 1, 0}));
  // A stored "mono" or "simge" may come from the face's flags.
  EXPECT_EQ(kayitliGuven("mono"), std::nullopt);
  EXPECT_EQ(kayitliGuven("simge"), std::nullopt);
  EXPECT_EQ(kayitliGuven(""), std::nullopt);
}

}  // namespace
}  // namespace glifora
