// The main window: a GTK 3 application window holding a WebKitGTK view.
//
// The view serves the app's private URL scheme through one handler, takes
// page messages on the script-message channel "api" (with reply), refuses
// every navigation its owner does not allow, and takes file drops itself
// instead of letting WebKit navigate to them. The window keeps its frame
// per user under a name: written shortly after each move or resize, when the
// window closes and when the program quits, however it quits.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glifora::platform {

class DesktopApp;

struct SchemeReply {
  int status = 404;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// The one-shot answer to a page message. Copies share the answer: the first
// `value` or `error` is sent, later ones are ignored.
class ScriptReply {
 public:
  ScriptReply(void* reply, void* jsContext);
  void value(const std::string& text) const;
  void error(const std::string& text) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

struct WebWindowOptions {
  std::string title;
  int width = 800, height = 600;
  int minWidth = 0, minHeight = 0;
  std::uint32_t background = 0xFFFFFF;  // 0xRRGGBB, as setBackground
  std::string frameName;                // key of the kept frame
  std::string iconFile;                 // the window's icon
};

// The words of the editing commands that the view's context menu offers.
struct EditLabels {
  std::string cut, copy, paste, remove, selectAll;
};

struct WebWindowHandlers {
  // Answers a request of the "glifora" scheme by its full URI, at once or
  // later: `answer` is called once, on the main thread.
  std::function<void(const std::string& uri, std::function<void(SchemeReply)> answer)> scheme;
  // A page message as JSON text (nothing when the value has no JSON form).
  std::function<void(std::optional<std::string> json, ScriptReply reply)> message;
  // Whether the view may navigate to the URI; refused otherwise.
  std::function<bool(const std::string& uri)> allowNavigation;
  std::function<void()> loaded;
  // A drag holding files entered or left the view; files were dropped.
  std::function<void()> dragEntered;
  std::function<void()> dragLeft;
  std::function<void(std::vector<std::string> paths)> dropped;
  // The window has gone (closed by the user or destroyed).
  std::function<void()> closed;
};

class WebWindow {
 public:
  WebWindow(DesktopApp& app, const WebWindowOptions& options, WebWindowHandlers handlers);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  // Loads the URI (time-out in seconds).
  void load(const std::string& uri);
  // Evaluates a script in the page; its result and errors are ignored.
  void evaluate(const std::string& script);
  // Shows (a new window is hidden), raises and focuses the window.
  void present();
  // The page's own background (0xRRGGBB): the window shows it where the
  // page has not painted yet (before its first frame, in a part a resize
  // has just uncovered); the menu bar keeps the theme's colours.
  void setBackground(std::uint32_t rgb);
  // Whether the window has the keyboard focus of the desktop.
  bool isActive() const;
  // Closes as the user would.
  void close();
  // One of WebKit's editing commands ("Undo", "Cut", "Copy", "Paste", "SelectAll").
  void editingCommand(const std::string& command);
  // Whether the editing command would do anything where the focus is now
  // ("Paste" only in a text field); the answer comes later, on the main
  // thread, false when the window has gone.
  void canEditingCommand(const std::string& command, std::function<void(bool)> answer);
  // The context menu offers the editing commands WebKit finds apt where the
  // pointer is (in a text field, over a selection), in these words, and
  // nothing of a browser's (back, reload, open or save an image): none
  // shows where there is nothing to edit. A command without words is left
  // out.
  void setEditLabels(EditLabels labels);
  // The GtkWindow.
  void* gtkWindow() const;

  // With --automation: lets WebKitWebDriver sessions drive the view of the
  // window that exists when the session asks for one. Call before the first
  // window is made.
  static void allowAutomation(const std::string& name, const std::string& version);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glifora::platform
