#include "app/uygulama.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "app/acicilar.hpp"
#include "app/dil.hpp"
#include "app/dizin.hpp"
#include "app/json_metni.hpp"
#include "app/menu_cubugu.hpp"
#include "app/office.hpp"
#include "app/tost_icerigi.hpp"
#include "finder/bufont.hpp"
#include "finder/bufont_yaniti.hpp"
#include "library/belge_sonucu.hpp"
#include "platform/desktop/applications.hpp"
#include "platform/desktop/desktop.hpp"
#include "platform/desktop/desktop_entry.hpp"
#include "platform/processes.hpp"
#include "platform/resources.hpp"

namespace glifora {
namespace fs = std::filesystem;

#ifdef GLIFORA_SURUM
const std::string SURUM = GLIFORA_SURUM;
#else
// Used when the build does not define GLIFORA_SURUM.
const std::string SURUM = "0.9";
#endif

namespace {

const char* const SAYFA = "glifora://app/index.html";
const char* const SAYFA_KOKU = "glifora://app/";
const double ILK_TARAMA_GECIKMESI = 1.5;  // seconds after the window is built
// The longest a new window stays hidden waiting for its page to lay out
// the library.
const double PENCERE_BEKLEME_SINIRI = 3.0;
const double SESSIZ_KAPANIS = 9.0;
const char* const ANA_SAYFA = "https://glifora.ardenmoor.com/";
constexpr std::chrono::milliseconds AG_RAPOR_ARALIGI{300};
// The desktop notices a newly written entry within moments; it is looked
// for this often, this many times.
const double ACICI_KAYIT_ARALIGI = 0.1;
const int ACICI_KAYIT_DENEMESI = 50;
// After the first change to the support folder by another process, its
// other writes of the same moment are waited for this long (seconds).
const double DISARIDAN_GECIKME = 0.1;

// The user's choice of style ("gorunum" among the interface settings):
// "koyu" dark, "acik" light, anything else the desktop's.
std::optional<bool> koyuSecimi(const Ayarlar& ayar) {
  auto it = ayar.arayuz.find("gorunum");
  if (it == ayar.arayuz.end()) return std::nullopt;
  if (it->second == "koyu") return true;
  if (it->second == "acik") return false;
  return std::nullopt;
}

// The page's own background (glifora.css, --arka) in the style it wears.
std::uint32_t sayfaZemini() { return platform::darkStyle() ? 0x1C1E22 : 0xFFFFFF; }

// The context menu's editing commands, as the Edit menu words them.
platform::EditLabels duzenEtiketleri() {
  return {L("Kes"), L("Kopyala"), L("Yapıştır"), L("Sil"), L("Tümünü Seç")};
}

std::string simgeDosyasi() {
  return (platform::resourceDir() / "com.ardenmoor.glifora.svg").string();
}

}  // namespace

// sema_ and kopru_ work on the same shared library as the background scans, so the page is
// answered from the state those scans leave behind.
Uygulama::Uygulama(platform::DesktopApp& app)
    : app_(app),
      k(Kutuphane::shared()),
      sema_(k, platform::resourceDir() / "page"),
      kopru_(k, *this, SURUM, katalogKaynaklari(BuFont::shared())) {}

// Only notes that this is a login start; applicationDidFinishLaunching acts on it. Automation is
// allowed here because no window exists yet.
void Uygulama::applicationWillFinishLaunching(bool girisOgesi) {
  giristen = girisOgesi;
  if (app_.automation()) platform::WebWindow::allowAutomation("Glifora", SURUM);
  eylemleriKur();
}

void Uygulama::applicationOpen(std::vector<std::string> dosyalar) {
  if (basladi) {
    // Without a window there is no page to wait for, so the files are handled at once. With a
    // window whose page is still loading they are queued, and webViewDidFinish picks them up.
    if (!pencere || hazir) {
      dosyalariIsle(std::move(dosyalar), false, true);
    } else {
      bekleyen.insert(bekleyen.end(), dosyalar.begin(), dosyalar.end());
    }
    return;
  }
  // Handed in before the launch finished: the system started us to open them.
  sessiz = true;
  // Queued before the launch is finished by hand, because applicationDidFinishLaunching looks at
  // both sessiz and bekleyen to choose its path.
  bekleyen.insert(bekleyen.end(), dosyalar.begin(), dosyalar.end());
  applicationDidFinishLaunching();
}

void Uygulama::applicationActivate() {
  // The first activation completes the launch; later ones count as a reopen and bring up the
  // window.
  if (!basladi) {
    applicationDidFinishLaunching();
  } else {
    applicationShouldHandleReopen();
  }
}

void Uygulama::applicationDidFinishLaunching() {
  // Set before anything else, so that from here on applicationOpen and applicationActivate take
  // their branches for a running program.
  basladi = true;
  k.etkinleriToparla();
  // A login start ends here: the library has put its active faces in order, and neither menu nor
  // window is needed.
  if (giristen) {
    app_.quit();
    return;
  }
  // The language has to be known before the menu is built and before tasimaUyarisi asks its
  // question, as both show translated text.
  ARAYUZ_EN = etkinDil(k.ayarAnlik().dil) == "en";
  menuKur();
  if (!sessiz && tasimaUyarisi()) return;  // the user chose to quit
  if (sessiz && !bekleyen.empty()) {
    if (std::all_of(bekleyen.begin(), bekleyen.end(),
                    [](const std::string& d) { return BuFont::gorselMi(d); })) {
      // Only images: they are for the finder, which lives in the window.
      // They wait in `bekleyen` until the page is ready.
      pencereyeGec();
      return;
    }
    bekleyeniIsle();
    return;
  }
  pencereKur();
}

void Uygulama::applicationShouldHandleReopen() {
  if (pencere) {
    pencere->present();
    return;
  }
  pencereyeGec();
}

void Uygulama::applicationWillTerminate() {
  // Faces are closed on exit only if the setting asks for it, and never after a silent or login
  // run, whose purpose is to leave fonts active.
  if (!k.ayarAnlik().cikistaKapat) return;
  if (sessiz || giristen) return;
  k.kapat();
}

void Uygulama::webViewDidFinish() {
  hazir = true;
  sayfaYuklendi = true;
  for (const std::string& betik : std::exchange(bekleyenKomutlar, {})) {
    if (pencere) pencere->evaluate(betik);
  }
  if (!bekleyen.empty()) bekleyeniIsle();
}

void Uygulama::bekleyeniIsle() {
  // The queue is emptied before the files are handled, because dosyalariIsle may itself put an
  // image back into it while a window is being built.
  std::vector<std::string> liste = std::move(bekleyen);
  bekleyen.clear();
  dosyalariIsle(std::move(liste), false, true);
}

void Uygulama::pencereyeGec() {
  // A pending silent exit is called off, and with sessiz false the program now lives as long as
  // its window: closing it quits.
  platform::cancelRun(kapanisZamani);
  kapanisZamani = 0;
  sessiz = false;
  pencereKur();
}

void Uygulama::sessizKapat() {
  // Each call starts the wait afresh: batches finished at 0 and at 5 seconds lead to an exit at
  // 14, not at 9. A window opened in the meantime cancels the exit, and the check inside the timer
  // guards that once more.
  platform::cancelRun(kapanisZamani);
  kapanisZamani = platform::runAfter(SESSIZ_KAPANIS, [this] {
    kapanisZamani = 0;
    if (!pencere) app_.quit();
  });
}

bool Uygulama::tasimaUyarisi() {
  // The Linux counterparts of running from a disk image: a removable
  // medium, or an image unpacked into a transient mount.
  std::string yol = platform::executablePath().string();
  // The added slash keeps a sibling such as "/tmpx" from matching "/tmp". Being in the temporary
  // folder is not enough: the path must also contain "/.mount_", as in "/tmp/.mount_ab/bin/x".
  std::string gecici = fs::temp_directory_path().string() + "/";
  bool tasinabilir = yol.starts_with("/media/") || yol.starts_with("/run/media/") ||
                     (yol.starts_with(gecici) && yol.find("/.mount_") != std::string::npos);
  if (!tasinabilir) return false;
  int secim = platform::askTwoWay(
      L(adEki(AD, Hal::Belirtme) + " Applications klasörüne taşı"),
      L(std::string(AD) + " şu an indirilen diskin içinden çalışıyor. Düzgün çalışması için " +
        adEki(AD, Hal::Ayrilma) + " çık, simgesini Applications klasörüne sürükle ve oradan aç."),
      L("Çık"), L("Yine de devam et"));
  // 0 is the first button, the one that quits. Any other answer lets the launch go on.
  if (secim != 0) return false;
  app_.quit();
  return true;
}

void Uygulama::pencereKur() {
  // A menu command may have made the window before the launch finished.
  if (pencere) {
    pencere->present();
    return;
  }
  platform::WebWindowHandlers h;
  h.scheme = [this](const std::string& url, std::function<void(platform::SchemeReply)> cevap) {
    auto yanitla = [this, url] {
      SemaYaniti y = sema_.yanit(url);
      return platform::SchemeReply{y.durum, std::move(y.basliklar), std::move(y.govde)};
    };
    if (!Sema::cizimMi(url)) {
      cevap(yanitla());
      return;
    }
    // Drawing a preview takes milliseconds: the window's input waits for
    // none of it. A newer request for the face in the same view ("y", which
    // the page's list and finder name) supersedes this one, which is then
    // answered 404 without drawing (the page has let it go). A request that
    // names no view is never superseded: another view's picture of the same
    // face is still wanted.
    const std::string yer = Sema::cizimYeri(url);
    auto birak = [cevap] { platform::runOnMain([cevap] { cevap(platform::SchemeReply{404, {}, {}}); }); };
    cizimler_.ekle(yer, url, [yanitla, cevap] {
      platform::runOnMain([cevap, r = yanitla()] { cevap(r); });
    }, std::move(birak));
  };
  h.message = [this](std::optional<std::string> govde, platform::ScriptReply yanit) {
    kopru_.istek(govde, [yanit](std::optional<std::string> deger, std::optional<std::string> hata) {
      if (deger) {
        yanit.value(*deger);
      } else {
        yanit.error(hata.value_or("istek yok"));
      }
    });
  };
  h.allowNavigation = [](const std::string& url) { return url.starts_with(SAYFA_KOKU); };
  h.loaded = [this] { webViewDidFinish(); };
  h.dragEntered = [this] {
    if (pencere) pencere->evaluate("window.olay&&olay('birak',true)");
  };
  h.dragLeft = [this] {
    if (pencere) pencere->evaluate("window.olay&&olay('birak',false)");
  };
  h.dropped = [this](std::vector<std::string> dosyalar) {
    dosyalariIsle(std::move(dosyalar), true, false);
  };
  h.closed = [this] { pencereKapandi(); };

  platform::WebWindowOptions o;
  o.title = "Glifora";
  o.width = 1220;
  o.height = 800;
  o.minWidth = 900;
  o.minHeight = 560;
  gorunumKur();
  o.background = sayfaZemini();
  platform::onDarkStyleChange([this] {
    if (pencere) pencere->setBackground(sayfaZemini());
  });
  o.frameName = "GliforaAna";
  o.iconFile = simgeDosyasi();
  sayfaYuklendi = false;
  gosterildi = false;
  pencere = std::make_unique<platform::WebWindow>(app_, o, std::move(h));
  pencere->setEditLabels(duzenEtiketleri());
  pencere->load(SAYFA);
  // Shown once the page has laid out the library (sayfaHazir), so that the
  // first frame is the library rather than an empty frame, an empty layout
  // or texts in the desktop's language; shown anyway should it never say so.
  platform::runAfter(PENCERE_BEKLEME_SINIRI, [this] { sayfaHazir(); });

  if (!k.ayarAnlik().klasorler.empty()) {
    platform::runAfter(ILK_TARAMA_GECIKMESI, [this] { arkaTara({}); });
  }
  disaridanIzle();
  if (!hacimIzleniyor) {
    hacimIzleniyor = true;
    platform::watchVolumeMounts([this] {
      if (k.anlik().ulasilamayan.empty()) return;
      k.ulasilamayanlariBul();
      arkaTara({});
    });
  }
}

void Uygulama::disaridanIzle() {
  if (disariIzleniyor) return;
  disariIzleniyor = true;
  // The command line, the login item and document runs write the same
  // stored files; a burst of their writes is read once.
  platform::watchFolder(k.destek().string(), [this] {
    if (disaridanZamani) return;
    disaridanZamani = platform::runAfter(DISARIDAN_GECIKME, [this] {
      disaridanZamani = 0;
      disaridanYenile();
    });
  });
}

void Uygulama::disaridanYenile() {
  const unsigned degisen = k.disaridanYenile();
  if (!pencere) return;
  // An activation elsewhere changes the active set and the recent families
  // only: the page updates its switches and counts, as after its own.
  if (degisen & (Kutuphane::DIZIN | Kutuphane::AYAR)) {
    olay("yenile", kopru_.dizin());
  } else if (degisen & (Kutuphane::ETKIN | Kutuphane::SON)) {
    olay("etkin", json({{"etkin", k.etkinIdler()}, {"son", k.ayarAnlik().son}}));
  }
}

void Uygulama::pencereKapandi() {
  // The window is being destroyed under us; let go of it once the signal
  // has run its course.
  platform::WebWindow* eski = pencere.release();
  // release has already made pencere null, so events sent before the deletion find no window and
  // are dropped.
  platform::runOnMain([eski] { delete eski; });
  if (!sessiz) app_.quit();
}

void Uygulama::arkaTara(std::function<void()> bitti) {
  std::thread([this, bitti = std::move(bitti)] {
    // A scan that throws (memory, a file system that misbehaves) still ends
    // as a scan: the page gets the index as it stands.
    try {
      k.tara([this](std::int64_t yapilan, std::int64_t toplam) {
        platform::runOnMain([this, yapilan, toplam] {
          olay("tarama", json({{"bitti", yapilan}, {"toplam", toplam}}));
        });
      });
    } catch (...) {
    }
    platform::runOnMain([this, bitti] {
      if (bitti) {
        bitti();
      } else {
        olay("yenile", kopru_.dizin());
      }
    });
    agHazirla();
  }).detach();
}

void Uygulama::agHazirla() {
  const Kutuphane::Anlik anlik = k.anlik();
  if (!anlik.yuzler) return;
  std::thread([this, yuzler = anlik.yuzler] {
    // At most one report per 0.3 s reaches the page, and always the last.
    auto son = std::chrono::steady_clock::time_point::min();
    try {
      BuFont::shared().agHazirla(*yuzler, [this, &son](std::int64_t bitti, std::int64_t toplam) {
        const auto simdi = std::chrono::steady_clock::now();
        if (bitti < toplam && simdi - son <= AG_RAPOR_ARALIGI) return;
        son = simdi;
        platform::runOnMain([this, bitti, toplam] {
          olay("agHazirlik", json({{"bitti", bitti}, {"toplam", toplam}}));
        });
      });
    } catch (...) {
      // Preparation is a cache filled ahead of searches; a search computes
      // what it lacks, so a failed run only stops here.
    }
  }).detach();
}

void Uygulama::dosyalariIsle(std::vector<std::string> dosyalar, bool pencereden, bool adobede) {
  std::vector<std::string> gorseller, belgeler;
  for (std::string& d : dosyalar) (BuFont::gorselMi(d) ? gorseller : belgeler).push_back(std::move(d));

  // The finder takes one picture at a time: the first.
  if (!gorseller.empty()) {
    if (pencere) {
      pencere->present();
      olay("bufontGorsel", json({{"yol", gorseller.front()}}));
    } else {
      pencereyeGec();
      bekleyen.push_back(gorseller.front());
    }
  }
  if (belgeler.empty()) return;

  // One background task per batch, one document after another; the
  // library's locks keep it apart from scans and other batches.
  std::thread([this, belgeler = std::move(belgeler), pencereden, adobede] {
    nlohmann::json sonuclar = nlohmann::json::array();
    for (const std::string& belge : belgeler) {
      try {
        sonuclar.push_back(belgeSonucu(k, belge, true));
      } catch (...) {
        sonuclar.push_back({{"dosya", belge}, {"hata", BELGE_OKUNAMADI}});
      }
    }
    platform::runOnMain([this, belgeler, sonuclar = std::move(sonuclar), pencereden, adobede] {
      belgelerIslendi(belgeler, sonuclar, pencereden, adobede);
    });
  }).detach();
}

void Uygulama::belgelerIslendi(const std::vector<std::string>& belgeler,
                               const nlohmann::json& sonuclar, bool pencereden, bool adobede) {
  // Unreadable documents are handed on too: their application may still
  // open them.
  if (adobede) adobedeAc(belgeler);

  bool acilanVar = false;
  nlohmann::json gosterilen = sonuclar;
  for (nlohmann::json& s : gosterilen) {
    if (!s.is_object()) continue;
    acilanVar |= s.value("acilan", 0) > 0;
    if (auto h = s.find("hata"); h != s.end() && h->is_string()) *h = L(h->get<std::string>());
  }
  // "tost" tells the page that the toast announces this batch too; the page
  // keeps its own report for when the user comes back to the window.
  const bool tostla = tostlaDuyurulur(pencere != nullptr, pencereden);
  olay("dosya", json({{"sonuclar", gosterilen},
                      {"etkin", k.etkinIdler()},
                      {"office", acilanVar ? acikOffice() : std::vector<std::string>{}},
                      {"tost", tostla}}));
  if (tostla) tost.goster(sonuclar);
  if (!pencere) sessizKapat();
}

// Without a window the event is dropped, so callers need not check for one.
void Uygulama::olay(std::string_view ad, const std::string& yukJson) {
  if (pencere) pencere->evaluate(olayBetigi(ad, yukJson));
}

void Uygulama::sayfaKomutu(const std::string& betik) {
  if (pencere) {
    pencere->present();
  } else {
    pencereyeGec();
  }
  // A page still loading would lose it: it waits for the page.
  if (!sayfaYuklendi) {
    bekleyenKomutlar.push_back(betik);
    return;
  }
  if (pencere) pencere->evaluate(betik);
}

void Uygulama::eylemleriKur() {
  auto duzen = [this](const char* komut) {
    return [this, komut] {
      if (pencere) pencere->editingCommand(komut);
    };
  };
  // Commands the page carries out itself, from the window's own state.
  auto sayfaya = [this](const char* ad) {
    return [this, ad] { sayfaKomutu(std::string("window.olay&&olay('") + ad + "',1)"); };
  };
  app_.addAction("hakkinda", [this] {
    platform::showAbout(pencere.get(),
                        {.name = AD,
                         .version = SURUM,
                         .comments = L("Fontları durdukları yerden açıp kapatan font yöneticisi."),
                         .licence = L("Lisans: GPL-3.0-or-later"),
                         .website = ANA_SAYFA,
                         .websiteLabel = L("Ana sayfa"),
                         .title = L(std::string(AD) + " Hakkında"),
                         .closeLabel = L("Kapat"),
                         .iconFile = simgeDosyasi()});
  });
  app_.addAction("ayarlar", sayfaya("ayarlar"));
  app_.addAction("cik", [this] { app_.quit(); });
  // The page's own undo (of "Deactivate All Fonts", say) comes before the
  // undo of a text the user typed earlier, unless a text field has the focus.
  app_.addAction("geriAl", sayfaya("geriAl"));
  app_.addAction("kes", duzen("Cut"));
  app_.addAction("kopyala", duzen("Copy"));
  // In a text field the clipboard's text goes in; anywhere else an image on
  // the clipboard goes to the similar-font finder.
  app_.addAction("yapistir", [this] {
    if (!pencere) return;
    pencere->canEditingCommand("Paste", [this](bool metinAlani) {
      if (!pencere) return;
      if (metinAlani) {
        pencere->editingCommand("Paste");
        return;
      }
      olay("yapistir", json({{"gorsel", platform::clipboardHasImage()}}));
    });
  });
  app_.addAction("tumunuSec", duzen("SelectAll"));
  app_.addAction("ara", sayfaya("ara"));
  app_.addAction("dosyaAc", sayfaya("dosyaSec"));
  // Through the page, which shows the scan's progress and what it changed.
  app_.addAction("yenidenTara", sayfaya("yenidenTara"));
  // Done here, whether or not a page is there to see it; the page counts
  // what went, says so and offers to bring exactly that back.
  app_.addAction("hepsiniKapat", [this] {
    // What went is counted from the stored set, so faces the command line
    // turned on a moment ago are counted (and brought back by the undo) too.
    const std::vector<std::int64_t> kapanan = k.kapat();
    olay("hepsiniKapat", json({{"kapanan", kapanan}, {"etkin", k.etkinIdler()}}));
  });
  app_.addAction("hepsiniGoster", sayfaya("hepsiniGoster"));
  app_.addAction("bulucu", sayfaya("bulucu"));
  app_.addAction("pencereyiKapat", [this] {
    if (pencere) pencere->close();
  });
}

void Uygulama::menuKur() {
  app_.setMenuBar(menuCubugu());
  if (pencere) pencere->setEditLabels(duzenEtiketleri());
}

void Uygulama::gorunumKur() { platform::setDarkStyle(koyuSecimi(k.ayarAnlik())); }

void Uygulama::klasorSec(std::function<void(std::optional<std::vector<std::string>>)> sonuc) {
  platform::chooseFolders(pencere.get(), L("Klasörü ekle"), L("Vazgeç"),
                          L("Fontlarının durduğu klasörü seç. Dosyalar yerinden oynamaz."),
                          std::move(sonuc));
}

void Uygulama::dosyayiGoster(const std::string& yol, std::function<void(bool)> bitti) {
  platform::showInFileManager(yol, std::move(bitti));
}
void Uygulama::klasoruAc(const std::string& yol, std::function<void(bool)> bitti) {
  platform::openFolder(yol, std::move(bitti));
}
void Uygulama::adresiAc(const std::string& adres, std::function<void(bool)> bitti) {
  platform::openUri(adres, std::move(bitti));
}
void Uygulama::panoyaYaz(const std::string& metin) { platform::setClipboardText(metin); }
void Uygulama::anaIplikte(std::function<void()> is) { platform::runOnMain(std::move(is)); }
std::optional<platform::Image> Uygulama::panodakiGorsel() { return platform::clipboardImage(); }
void Uygulama::panoyaGorselYaz(const platform::Image& gorsel) { platform::setClipboardImage(gorsel); }

void Uygulama::sayfaHazir() {
  if (!pencere || gosterildi) return;
  gosterildi = true;
  pencere->present();
}

void Uygulama::gorselSec(std::function<void(std::optional<std::string>)> sonuc) {
  platform::chooseImage(pencere.get(), L("Benzerini bul"), L("Vazgeç"),
                        L("Yazısına benzeyen fontları bulmak istediğin görseli seç."),
                        BuFont::gorselUzantilari(), std::move(sonuc));
}
std::optional<bool> Uygulama::girisBaslat() { return platform::autostartEnabled(); }

void Uygulama::girisBaslatYaz(bool acik) {
  platform::setAutostart(acik, {platform::executablePath().string(), "--login-item"});
}

std::vector<std::string> Uygulama::acikOffice() {
  return glifora::acikOffice(platform::runningProgramNames());
}

void Uygulama::dosyaSec(std::function<void()> kapandi) {
  platform::chooseFiles(
      pencere.get(), L("Fontlarını aç"), L("Vazgeç"),
      L(".ai, .psd, .indd, .pdf ya da .eps dosyası seç: kullandığı fontlar açılır."),
      [this, kapandi = std::move(kapandi)](std::optional<std::vector<std::string>> secilen) {
        // Cancelling leaves secilen empty, and nothing is processed. kapandi is called either way,
        // so the caller learns that the panel has closed.
        if (secilen && !secilen->empty()) dosyalariIsle(std::move(*secilen), true, false);
        kapandi();
      });
}

// The qualifier is needed: without it the member would call itself without end.
nlohmann::json Uygulama::aciciDurumu() { return glifora::aciciDurumu(); }

void Uygulama::aciciYaz(const std::string& tur, bool acik,
                        std::function<void(std::optional<std::string>)> bitince) {
  // Run from its build tree the program is unknown to the desktop, which
  // then makes it the opener of nothing: it registers itself first, as an
  // install does, and waits until the desktop sees the new entry.
  if (acik && !platform::installedApplication(KENDI_KIMLIGI)) {
    std::string kimlik = KENDI_KIMLIGI;
    // Cuts the eight characters of ".desktop" from the end, so "x.desktop" becomes "x".
    // KENDI_KIMLIGI must end in that suffix.
    kimlik.erase(kimlik.size() - std::string_view(".desktop").size());
    if (auto yazilamayan = platform::registerDesktopEntry(platform::resourceDir() / "desktop",
                                                          kimlik, platform::executablePath())) {
      std::string neden = "Program masaüstüne kaydedilemedi: " + *yazilamayan +
                          " okunamadı ya da yazılamadı; sistem onu açıcı yapmadı.";
      platform::runOnMain([bitince, neden] { bitince(neden); });
      return;
    }
    kaydiBekle(tur, acik, std::move(bitince), ACICI_KAYIT_DENEMESI);
    return;
  }
  glifora::aciciYaz(tur, acik);
  // The outcome is read back after the change and passed to bitince, so the caller hears what the
  // system made of the request.
  platform::runOnMain([tur, acik, bitince] { bitince(aciciRetNedeni(tur, acik)); });
}

void Uygulama::kaydiBekle(const std::string& tur, bool acik,
                          std::function<void(std::optional<std::string>)> bitince, int kalan) {
  // Goes ahead once the entry is seen or the tries are used up. In the second case the change is
  // still attempted, and aciciRetNedeni supplies the answer for the caller. Each round is a new
  // timer with kalan one lower, so the main thread is not blocked between looks.
  if (platform::installedApplication(KENDI_KIMLIGI) || kalan <= 0) {
    glifora::aciciYaz(tur, acik);
    bitince(aciciRetNedeni(tur, acik));
    return;
  }
  platform::runAfter(ACICI_KAYIT_ARALIGI, [this, tur, acik, bitince, kalan] {
    kaydiBekle(tur, acik, bitince, kalan - 1);
  });
}

}  // namespace glifora
