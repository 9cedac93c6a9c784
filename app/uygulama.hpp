// The application delegate: the program's life cycle (normal, silent
// document-opening and login-item runs), the window with its web view and
// the "glifora" scheme, page events, page commands and the menu bar.
//
// All of its state lives on the main thread; background scans reach it only
// by posting to the main loop.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cizim_kuyrugu.hpp"
#include "app/kopru.hpp"
#include "app/sema.hpp"
#include "app/tost.hpp"
#include "platform/desktop/desktop_app.hpp"
#include "platform/desktop/web_window.hpp"

namespace glifora {

// The application's version.
extern const std::string SURUM;

class Uygulama final : public Kabuk {
 public:
  explicit Uygulama(platform::DesktopApp& app);

  // Life cycle, called by the application object.
  void applicationWillFinishLaunching(bool girisOgesi);
  void applicationOpen(std::vector<std::string> dosyalar);
  void applicationActivate();
  void applicationWillTerminate();

  // Kabuk
  void arkaTara(std::function<void()> bitti) override;
  void olay(std::string_view ad, const std::string& yukJson) override;
  void menuKur() override;
  void gorunumKur() override;
  void klasorSec(std::function<void(std::optional<std::vector<std::string>>)> sonuc) override;
  void dosyayiGoster(const std::string& yol, std::function<void(bool)> bitti) override;
  void klasoruAc(const std::string& yol, std::function<void(bool)> bitti) override;
  void adresiAc(const std::string& adres, std::function<void(bool)> bitti) override;
  void panoyaYaz(const std::string& metin) override;
  std::optional<bool> girisBaslat() override;
  void girisBaslatYaz(bool acik) override;
  std::vector<std::string> acikOffice() override;
  void dosyaSec(std::function<void()> kapandi) override;
  nlohmann::json aciciDurumu() override;
  void aciciYaz(const std::string& tur, bool acik,
                std::function<void(std::optional<std::string>)> bitince) override;
  // After registering the desktop entry: the change once the desktop knows
  // the program, or after `kalan` more looks.
  void kaydiBekle(const std::string& tur, bool acik,
                  std::function<void(std::optional<std::string>)> bitince, int kalan);
  void anaIplikte(std::function<void()> is) override;
  std::optional<platform::Image> panodakiGorsel() override;
  void panoyaGorselYaz(const platform::Image& gorsel) override;
  void gorselSec(std::function<void(std::optional<std::string>)> sonuc) override;
  void sayfaHazir() override;

  // Runs a page command that needs the window, making the window first when
  // there is none.
  void sayfaKomutu(const std::string& betik);
  void sessizKapat();

 private:
  void applicationDidFinishLaunching();
  void applicationShouldHandleReopen();
  void webViewDidFinish();
  void pencereKur();
  // Leaves a silent run for a normal one: no self-quit, and the window.
  void pencereyeGec();
  // The files handed in while the program could not take them yet, as the
  // system hands files over.
  void bekleyeniIsle();
  void pencereKapandi();
  // The move warning; true when the user chose to quit.
  bool tasimaUyarisi();
  void agHazirla();
  // Follows the stored files that other processes change: the page gets the
  // same events as for a change made in the window.
  void disaridanIzle();
  void disaridanYenile();
  // Images go to the similar-font finder; every other file is a document
  // whose fonts are activated in the background (and, with `adobede`, that is
  // then handed on to the application that normally opens it).
  void dosyalariIsle(std::vector<std::string> dosyalar, bool pencereden, bool adobede);
  void belgelerIslendi(const std::vector<std::string>& belgeler, const nlohmann::json& sonuclar,
                       bool pencereden, bool adobede);
  void eylemleriKur();

  platform::DesktopApp& app_;
  std::unique_ptr<platform::WebWindow> pencere;
  Kutuphane& k;
  Sema sema_;
  // Previews for the scheme; after sema_, so that it stops before sema_ goes.
  CizimKuyrugu cizimler_;
  Kopru kopru_;
  bool hazir = false;
  std::vector<std::string> bekleyen;
  // Menu commands given while the page was still loading.
  std::vector<std::string> bekleyenKomutlar;
  bool giristen = false;
  bool basladi = false;
  bool sessiz = false;
  unsigned kapanisZamani = 0;
  bool hacimIzleniyor = false;
  bool disariIzleniyor = false;
  unsigned disaridanZamani = 0;
  // The page of the window standing now has loaded.
  bool sayfaYuklendi = false;
  // The window standing now has been shown.
  bool gosterildi = false;
  Tost tost;
};

}  // namespace glifora
