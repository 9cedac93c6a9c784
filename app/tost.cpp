#include "app/tost.hpp"

#include "app/tost_icerigi.hpp"
#include "platform/desktop/desktop.hpp"
#include "platform/resources.hpp"

namespace glifora {

namespace {

const double SOLMA_PAYI = 0.4;  // seconds: the panel's fade-out and a little more

}  // namespace

Tost::~Tost() { platform::cancelRun(kapananSilme); }

void Tost::goster(const nlohmann::json& sonuclar) {
  const TostIcerigi icerik = tostIcerigi(sonuclar);
  // The older toast goes at once, fading or not, before the newer is shown.
  platform::cancelRun(kapananSilme);
  kapananSilme = 0;
  kapanan.reset();
  tost.reset();

  const unsigned no = ++tostNo;
  const std::string simge = (platform::resourceDir() / "com.ardenmoor.glifora.svg").string();
  tost = std::make_unique<platform::ToastPanel>(
      platform::ToastText{icerik.baslik, icerik.altBaslik, icerik.eksik}, simge, icerik.sure,
      [this, no] {
        if (tostNo == no) kapat();
      });
  // A toast replaced or closed meanwhile is left alone by its timer.
  platform::runAfter(icerik.sure, [this, no] {
    if (tostNo == no) kapat();
  });
}

void Tost::kapat() {
  if (!tost) return;
  ++tostNo;  // nothing of this toast may act any more
  platform::cancelRun(kapananSilme);
  kapanan = std::move(tost);
  kapanan->fadeOut();
  kapananSilme = platform::runAfter(SOLMA_PAYI, [this] {
    kapananSilme = 0;
    kapanan.reset();
  });
}

}  // namespace glifora
