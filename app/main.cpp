// Glifora: the desktop application.
#include <cstdio>
#include <cstdlib>

#include "app/dil.hpp"
#include "app/uygulama.hpp"
#include "platform/desktop/desktop_app.hpp"

int main(int argc, char** argv) {
  using namespace glifora;
  ARAYUZ_EN = false;
  Uygulama* temsilci = nullptr;
  platform::DesktopApp app(
      "com.ardenmoor.glifora",
      {[&](bool giris) { temsilci->applicationWillFinishLaunching(giris); },
       [&](std::vector<std::string> dosyalar) { temsilci->applicationOpen(std::move(dosyalar)); },
       [&] { temsilci->applicationActivate(); }, [&] { temsilci->applicationWillTerminate(); }});
  // Making the delegate makes the library manager, before the loop runs.
  static Uygulama uygulama(app);
  temsilci = &uygulama;
  int durum = app.run(argc, argv);
  // A background scan may still run; the stored files are always whole, so
  // the process ends here without tearing the library down under it.
  std::fflush(nullptr);
  std::_Exit(durum);
}
