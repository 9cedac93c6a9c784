// The toast: a small floating note at the top-right of the screen reporting
// the fonts of documents opened while the user looked elsewhere. One at a
// time; a newer one replaces the older at once; it closes itself after a few
// seconds and at once when clicked. Main thread only.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/desktop/toast_panel.hpp"

namespace glifora {

class Tost {
 public:
  Tost() = default;
  ~Tost();
  Tost(const Tost&) = delete;
  Tost& operator=(const Tost&) = delete;

  // Shows the toast for these per-document results, replacing the one on
  // screen.
  void goster(const nlohmann::json& sonuclar);
  // Closes the toast on screen, if any, with a fade.
  void kapat();

 private:
  std::unique_ptr<platform::ToastPanel> tost;
  unsigned tostNo = 0;  // which toast the pending timer belongs to
  // A toast fading out, kept until its fade has run.
  std::unique_ptr<platform::ToastPanel> kapanan;
  unsigned kapananSilme = 0;
};

}  // namespace glifora
