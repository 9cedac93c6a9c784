/*
 * Checks the toast's wording and the rule for showing it, each with a table whose first column
 * names the case in failure messages. The first test feeds JSON results to tostIcerigi and
 * compares all four fields, in Turkish and in English. The second covers tostlaDuyurulur.
 */
#include "app/tost_icerigi.hpp"

#include <gtest/gtest.h>

#include "app/dil.hpp"

namespace glifora {
namespace {

using Json = nlohmann::json;

TEST(TostIcerigi, TitleSubtitleAndMissingLine) {
  struct Durum {
    const char* ad;
    Json sonuclar;
    bool ingilizce;
    TostIcerigi beklenen;
  };
  // Has neither "acilan" nor "eksik", so it adds nothing to the total or to the missing names,
  // while its "dosya" can still be the subtitle.
  const Json okunamadi = {{"dosya", "bozuk.psd"}, {"hata", "Dosya okunamadı."}};
  const Durum durumlar[] = {
      {"one document, three faces",
       Json::array({{{"dosya", "afis.psd"}, {"acilan", 3}, {"eksik", Json::array()}}}),
       false,
       {"3 font açıldı", "afis.psd", "", 3.5}},
      {"the same in English",
       Json::array({{{"dosya", "afis.psd"}, {"acilan", 3}, {"eksik", Json::array()}}}),
       true,
       {"3 fonts activated", "afis.psd", "", 3.5}},
      {"two documents, nothing new, two missing",
       Json::array({{{"dosya", "a.ai"}, {"acilan", 0}, {"eksik", {"Futura-Bold"}}},
                    {{"dosya", "b.ai"}, {"acilan", 0}, {"eksik", {"Gotham-Book"}}}}),
       false,
       {"Açılacak yeni font yok", "2 dosya", "Bulunamadı: Futura-Bold, Gotham-Book", 8.0}},
      {"a name missing twice is listed twice; English",
       Json::array({{{"dosya", "a.ai"}, {"acilan", 1}, {"eksik", {"X"}}},
                    {{"dosya", "b.ai"}, {"acilan", 2}, {"eksik", {"X"}}}}),
       true,
       {"3 fonts activated", "2 files", "Not found: X, X", 8.0}},
      {"an unreadable document counts as a file only",
       Json::array({okunamadi, {{"dosya", "c.pdf"}, {"acilan", 2}, {"eksik", Json::array()}}}),
       false,
       {"2 font açıldı", "2 dosya", "", 3.5}},
      {"a lone unreadable document", Json::array({okunamadi}), false,
       {"Açılacak yeni font yok", "bozuk.psd", "", 3.5}},
      {"odd values count as nothing",
       Json::array({{{"acilan", "3"}, {"eksik", "Y"}}}),
       false,
       {"Açılacak yeni font yok", "", "", 3.5}},
  };
  for (const Durum& d : durumlar) {
    // The language is a global read while the texts are built, so it must be set before the call.
    ARAYUZ_EN = d.ingilizce;
    TostIcerigi t = tostIcerigi(d.sonuclar);
    EXPECT_EQ(t.baslik, d.beklenen.baslik) << d.ad;
    EXPECT_EQ(t.altBaslik, d.beklenen.altBaslik) << d.ad;
    EXPECT_EQ(t.eksik, d.beklenen.eksik) << d.ad;
    // Exact comparison of doubles is fine here: the duration is a constant passed through without
    // arithmetic.
    EXPECT_EQ(t.sure, d.beklenen.sure) << d.ad;
  }
  // Put back so that tests running later in the same process start in Turkish.
  ARAYUZ_EN = false;
}

// A batch from outside the window is announced where the user looks: by the
// toast too, since the document's own application opens over the window.
TEST(TostIcerigi, ABatchFromOutsideIsAnnouncedByTheToastToo) {
  struct Durum {
    const char* ad;
    bool pencereVar, pencereden, tost;
  };
  // Only a batch from the window, with a window open, goes without a toast.
  const Durum durumlar[] = {
      {"silent run, no window", false, false, true},
      {"handed to the open window from outside", true, false, true},
      {"dropped on the window or chosen in its panel", true, true, false},
  };
  for (const Durum& d : durumlar) {
    EXPECT_EQ(tostlaDuyurulur(d.pencereVar, d.pencereden), d.tost) << d.ad;
  }
}

}  // namespace
}  // namespace glifora
