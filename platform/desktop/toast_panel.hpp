// The toast's panel on the Linux desktop: a freedesktop notification
// (libnotify), which the notification server draws as a small floating panel
// that never takes the focus; where no notification service answers, a GTK 3
// popup window of our own at the top-right of the work area. The owner
// decides which toast is current and when it goes; this only puts one on
// screen and takes it away. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace glifora::platform {

struct ToastText {
  std::string title;     // first line
  std::string subtitle;  // second line
  std::string missing;   // third line (orange in the popup); none when empty
};

// One toast on screen. Main thread only.
class ToastPanel {
 public:
  // Shows the toast at once: a notification, or the popup fading in over 0.2 s.
  // `iconPath` is an image file (SVG or PNG) of the application icon; `seconds`
  // is given to the notification server as its expire timeout (the owner also
  // closes the toast by its own timer). `clicked` runs on the main thread when
  // the user clicks the toast, at most once, never after fadeOut() or the destructor.
  ToastPanel(const ToastText& text, const std::string& iconPath, double seconds,
             std::function<void()> clicked);
  // Takes the toast away at once, without a fade (a newer toast replaces it).
  ~ToastPanel();
  ToastPanel(const ToastPanel&) = delete;
  ToastPanel& operator=(const ToastPanel&) = delete;
  // Takes it away with a 0.25 s fade (popup); closes the notification.
  void fadeOut();
  // Which way it was shown; for tests and diagnostics.
  bool isNotification() const;

 private:
  struct Notification;
  struct Popup;
  std::function<void()> clicked_;
  bool notification_ = false;
  std::unique_ptr<Popup> popup_;
};

}  // namespace glifora::platform
