// The application object on GtkApplication (GTK 3): one instance per user
// session (a second start hands its files to the running one, or asks it
// to show itself), the menu bar with its actions and accelerators, and one
// shutdown path for every way of quitting (quit action, window closed,
// SIGTERM, SIGINT, SIGHUP).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glifora::platform {

struct MenuItem {
  std::string label;   // empty: a separator
  std::string action;  // a name given to `addAction`
  std::string accel;   // GTK accelerator ("<Primary>q"), or empty
};

struct Menu {
  std::string title;
  std::vector<MenuItem> items;
};

class DesktopApp {
 public:
  struct Handlers {
    // Before anything else, in the first instance; whether the start came
    // from the login item (--login-item).
    std::function<void(bool loginItem)> starting;
    // Files handed to the program, by this start or a later one; only those
    // with a local path, never none.
    std::function<void(std::vector<std::string> paths)> open;
    // A start without local files, by this start or a later one.
    std::function<void()> activate;
    // On the way out, whatever made the program quit.
    std::function<void()> terminating;
  };

  DesktopApp(const std::string& id, Handlers handlers);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Runs until quit; the exit status.
  int run(int argc, char** argv);
  void quit();
  // Started with --automation: a WebDriver session drives the web view.
  bool automation() const;

  void addAction(const std::string& name, std::function<void()> action);
  // Replaces the menu bar.
  void setMenuBar(const std::vector<Menu>& menus);

  // The GtkApplication.
  void* gtkApplication() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glifora::platform
