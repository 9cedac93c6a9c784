// The page bridge: the page posts a JSON object whose "yol" names a request;
// each request is answered exactly once, with JSON text or one of the two
// channel errors ("istek yok", "bilinmeyen istek: " + name). A failure that
// belongs to a request is a normal reply with a "hata" text.
//
// Everything here runs on the main thread. Requests that end later (panels,
// scans, image searches, downloads) keep their reply and answer from the main
// thread; searches and downloads work on threads of their own meanwhile.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finder/bufont.hpp"
#include "finder/bufont_yaniti.hpp"
#include "library/kutuphane.hpp"

namespace glifora {

// What the bridge asks of the application shell.
class Kabuk {
 public:
  virtual ~Kabuk() = default;
  // Background scan of the library; `bitti` runs on the main thread when it
  // has ended (without it the shell sends "yenile").
  virtual void arkaTara(std::function<void()> bitti) = 0;
  // A page event with its payload as JSON text.
  virtual void olay(std::string_view ad, const std::string& yukJson) = 0;
  virtual void menuKur() = 0;
  // The light or dark style, after the setting "gorunum" of "arayuz" changed.
  virtual void gorunumKur() = 0;
  // The folder panel; nothing when it was cancelled.
  virtual void klasorSec(std::function<void(std::optional<std::vector<std::string>>)> sonuc) = 0;
  // Shows the file selected in the file manager; `bitti` hears, on the main
  // thread, whether an application took it.
  virtual void dosyayiGoster(const std::string& yol, std::function<void(bool)> bitti) = 0;
  // Opens the folder in the file manager; `bitti` as above.
  virtual void klasoruAc(const std::string& yol, std::function<void(bool)> bitti) = 0;
  // Opens an address in the browser; `bitti` as above.
  virtual void adresiAc(const std::string& adres, std::function<void(bool)> bitti) = 0;
  virtual void panoyaYaz(const std::string& metin) = 0;
  // Whether the login item is enabled; nothing without the service.
  virtual std::optional<bool> girisBaslat() = 0;
  virtual void girisBaslatYaz(bool acik) = 0;
  // Names of the running office applications.
  virtual std::vector<std::string> acikOffice() = 0;
  // The document panel: the chosen files go to document opening; `kapandi`
  // runs once the panel has closed, confirmed or not.
  virtual void dosyaSec(std::function<void()> kapandi) = 0;
  // The default opener of each document group, as an array of status objects.
  virtual nlohmann::json aciciDurumu() = 0;
  // Makes the program (or the group's own application) the default opener of
  // the group `tur`; `bitince` runs on the main thread afterwards, with the
  // reason (a Turkish text) when the system did not make the change.
  virtual void aciciYaz(const std::string& tur, bool acik,
                        std::function<void(std::optional<std::string> neden)> bitince) = 0;
  // Runs the work on the main thread soon; callable from any thread.
  virtual void anaIplikte(std::function<void()> is) = 0;
  // The image on the clipboard, if there is one.
  virtual std::optional<platform::Image> panodakiGorsel() = 0;
  // Replaces what is on the clipboard by the image.
  virtual void panoyaGorselYaz(const platform::Image& gorsel) = 0;
  // The image panel (one file of the types the finder reads); nothing when
  // it was cancelled.
  virtual void gorselSec(std::function<void(std::optional<std::string>)> sonuc) = 0;
  // The page has laid out the library (or said why it cannot): the window
  // may show.
  virtual void sayfaHazir() = 0;
};

// The reply to one request: a JSON text, or else an error text.
using Yanit =
    std::function<void(std::optional<std::string> deger, std::optional<std::string> hata)>;

class Kopru {
 public:
  // `web` reads the web catalogs for the image search's web families.
  Kopru(Kutuphane& k, Kabuk& kabuk, std::string surum, WebKaynaklari web = {});

  // The handler entry. `govde` is the message as JSON text; nothing when the
  // page's value could not be turned into JSON.
  void istek(const std::optional<std::string>& govde, Yanit yanit);
  void istek(const nlohmann::json& govde, Yanit yanit);

  // The page index as JSON text.
  std::string dizin() const;

 private:
  using Islem = void (Kopru::*)(const nlohmann::json&, const Yanit&);
  static const std::map<std::string, Islem, std::less<>>& islemler();

  void dizinIstegi(const nlohmann::json& g, const Yanit& y);
  void ac(const nlohmann::json& g, const Yanit& y);
  void kapat(const nlohmann::json& g, const Yanit& y);
  void klasorEkle(const nlohmann::json& g, const Yanit& y);
  void klasorKaldir(const nlohmann::json& g, const Yanit& y);
  void tara(const nlohmann::json& g, const Yanit& y);
  void ayarYaz(const nlohmann::json& g, const Yanit& y);
  void goster(const nlohmann::json& g, const Yanit& y);
  void klasorGoster(const nlohmann::json& g, const Yanit& y);
  void kopyala(const nlohmann::json& g, const Yanit& y);
  void okunamayan(const nlohmann::json& g, const Yanit& y);
  void bufont(const nlohmann::json& g, const Yanit& y);
  void bfPanoya(const nlohmann::json& g, const Yanit& y);
  void webIndir(const nlohmann::json& g, const Yanit& y);
  void webAc(const nlohmann::json& g, const Yanit& y);
  void gorselSec(const nlohmann::json& g, const Yanit& y);
  void dosyaSec(const nlohmann::json& g, const Yanit& y);
  void acicilar(const nlohmann::json& g, const Yanit& y);
  void aciciYaz(const nlohmann::json& g, const Yanit& y);
  void hazir(const nlohmann::json& g, const Yanit& y);
  void yuzBilgi(const nlohmann::json& g, const Yanit& y);
  void glifler(const nlohmann::json& g, const Yanit& y);
  void benzer(const nlohmann::json& g, const Yanit& y);

  // Runs `is` on a thread of its own, for work that reads font files; its
  // JSON text is the reply, given from the main thread. When it gives
  // nothing or throws, the reply is the error `hata` (a Turkish text).
  void arkada(const Yanit& y, std::function<std::optional<std::string>()> is, std::string hata);
  // The live face a request's "id" names; nothing otherwise.
  std::optional<Yuz> canliYuz(const nlohmann::json& g) const;

  // Rescans, then answers with the index.
  void taraVeDizinle(const Yanit& y);

  Kutuphane& k_;
  Kabuk& kabuk_;
  std::string surum_;
  WebKaynaklari web_;
  // The picture of the last search that gave a result; a search without a
  // picture of its own searches it again (another text, internet switched).
  std::optional<BuFont::Gorsel> bfGorsel_;
};

// Plain acknowledgement, {"ok":true}.
extern const char* const TAMAM;

}  // namespace glifora
