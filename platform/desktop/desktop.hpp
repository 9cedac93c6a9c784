// Desktop services for the application shell, on GLib, GIO and GTK 3: the
// main loop, panels, the clipboard, the file manager, the login item and
// mounted volumes. Everything here runs on the main thread unless it says
// otherwise; failures of the desktop are not reported (the callers go on).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/vision/image.hpp"

namespace glifora::platform {

class WebWindow;

// Main loop.
// Runs the function on the main thread soon; callable from any thread.
void runOnMain(std::function<void()> work);
// Runs the function on the main thread after the delay; 0 is never an id.
unsigned runAfter(double seconds, std::function<void()> work);
// Cancels a pending `runAfter`; an id that has run or is 0 is ignored.
void cancelRun(unsigned id);

// Panels.
// Folder panel (several folders may be chosen), modal over the window when
// there is one; the answer comes later, nothing when cancelled. Both button
// labels are given, so the panel speaks the program's language, not the
// desktop's.
void chooseFolders(WebWindow* parent, const std::string& acceptLabel,
                   const std::string& cancelLabel, const std::string& title,
                   std::function<void(std::optional<std::vector<std::string>>)> done);
// File panel (several files, any type), modal over the window when there
// is one; the chosen paths come later, nothing when cancelled.
void chooseFiles(WebWindow* parent, const std::string& acceptLabel,
                 const std::string& cancelLabel, const std::string& title,
                 std::function<void(std::optional<std::vector<std::string>>)> done);
// Image panel: one file whose extension, compared without case, is one of
// `extensions` (lower case, no dot), modal over the window when there is one;
// the chosen path comes later, nothing when cancelled.
void chooseImage(WebWindow* parent, const std::string& acceptLabel,
                 const std::string& cancelLabel, const std::string& title,
                 const std::vector<std::string>& extensions,
                 std::function<void(std::optional<std::string>)> done);
// A modal alert with two buttons; 0 for the first, 1 for the second (also
// when it was closed otherwise).
int askTwoWay(const std::string& message, const std::string& detail, const std::string& first,
              const std::string& second);

// The About box. Every text it shows is given, so that it speaks the
// program's language rather than the desktop's.
struct AboutInfo {
  std::string name, version, comments;
  std::string licence;                    // a line naming the licence
  std::string website, websiteLabel;      // the home page and its link text
  std::string title, closeLabel;          // the box's title and its button
  std::string iconFile;                   // the application's icon
};
// Shows the About box over the window (one at a time; a second call raises
// the one open).
void showAbout(WebWindow* parent, const AboutInfo& info);

// Puts plain text on the clipboard, replacing what was there.
void setClipboardText(const std::string& text);
// The image on the clipboard, in any format the clipboard's owner offers and
// GdkPixbuf reads; nothing when there is none. Waits for the owner's answer.
std::optional<Image> clipboardImage();
// Puts the image on the clipboard, replacing what was there.
void setClipboardImage(const Image& image);
// Whether the clipboard's owner offers an image. Waits for its answer.
bool clipboardHasImage();

// The file manager: shows a file selected (org.freedesktop.FileManager1,
// else the folder that holds it is opened), opens a folder (nothing for a
// path that is not one), opens an address with the default handler. `done`
// hears, on the main thread, whether an application took it.
void showInFileManager(const std::string& path, std::function<void(bool)> done);
void openFolder(const std::string& path, std::function<void(bool)> done);
void openUri(const std::string& uri, std::function<void(bool)> done);

// Light or dark style of GTK and the web view: `dark` when given (the
// user's choice), else the desktop's preference, followed while the program
// runs.
void setDarkStyle(std::optional<bool> dark);
// The style the page wears: the user's choice, else the one the web view's
// prefers-color-scheme reports (the desktop's preference, a dark theme).
bool darkStyle();
// `changed` hears, on the main thread, each later change of darkStyle().
void onDarkStyleChange(std::function<void()> changed);

// Calls `mounted` whenever the system's mount table changes (a disk, a share
// or any other file system mounted or unmounted), for the rest of the run.
void watchVolumeMounts(std::function<void()> mounted);
// Calls `changed` on the main thread whenever an entry of the folder is
// created, replaced, changed or removed, for the rest of the run; nothing
// happens when the folder cannot be watched.
void watchFolder(const std::string& folder, std::function<void()> changed);

// The login item: an XDG autostart entry in $XDG_CONFIG_HOME/autostart.
// `command` is the program and its arguments, quoted as the entry needs.
bool autostartEnabled();
bool setAutostart(bool enabled, const std::vector<std::string>& command);
std::string autostartFile();

}  // namespace glifora::platform
