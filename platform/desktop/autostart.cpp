// The login item as an XDG autostart entry.
#include <glib.h>

#include "platform/desktop/desktop.hpp"
#include "platform/places.hpp"

namespace glifora::platform {
namespace fs = std::filesystem;

namespace {

const char* const GROUP = "Desktop Entry";

// One argument of an Exec line: reserved characters make it a quoted
// argument, in which ", `, $ and \ are escaped.
std::string quoteArgument(const std::string& a) {
  if (!a.empty() && a.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") == std::string::npos) return a;
  std::string q = "\"";
  for (char c : a) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
    q += c;
  }
  return q + '"';
}

}  // namespace

std::string autostartFile() { return (configHome() / "autostart" / "glifora.desktop").string(); }

bool autostartEnabled() {
  g_autoptr(GKeyFile) kf = g_key_file_new();
  if (!g_key_file_load_from_file(kf, autostartFile().c_str(), G_KEY_FILE_NONE, nullptr)) {
    return false;
  }
  if (g_key_file_get_boolean(kf, GROUP, "Hidden", nullptr)) return false;
  g_autoptr(GError) error = nullptr;
  gboolean enabled = g_key_file_get_boolean(kf, GROUP, "X-GNOME-Autostart-enabled", &error);
  return error != nullptr || enabled;
}

bool setAutostart(bool enabled, const std::vector<std::string>& command) {
  std::string file = autostartFile();
  std::error_code ec;
  if (!enabled) {
    fs::remove(file, ec);
    return !ec;
  }
  std::string exec;
  for (const std::string& a : command) {
    if (!exec.empty()) exec += ' ';
    std::string q = quoteArgument(a);
    // A literal % is written %% in Exec.
    for (char c : q) {
      exec += c;
      if (c == '%') exec += '%';
    }
  }
  g_autoptr(GKeyFile) kf = g_key_file_new();
  g_key_file_set_string(kf, GROUP, "Type", "Application");
  g_key_file_set_string(kf, GROUP, "Name", "Glifora");
  // set_string escapes backslashes and line breaks as the format asks.
  g_key_file_set_string(kf, GROUP, "Exec", exec.c_str());
  g_key_file_set_boolean(kf, GROUP, "NoDisplay", TRUE);
  g_key_file_set_boolean(kf, GROUP, "X-GNOME-Autostart-enabled", TRUE);
  fs::create_directories(fs::path(file).parent_path(), ec);
  return g_key_file_save_to_file(kf, file.c_str(), nullptr);
}

}  // namespace glifora::platform
