// Watching the support folder with GIO's file monitor (inotify underneath).
#include <gio/gio.h>

#include "platform/desktop/desktop.hpp"

namespace glifora::platform {

void watchFolder(const std::string& folder, std::function<void()> changed) {
  GFile* file = g_file_new_for_path(folder.c_str());
  // Files replaced by renaming arrive as moves; without WATCH_MOVES they
  // would too, as a deletion and a creation.
  GFileMonitor* monitor =
      g_file_monitor_directory(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
  g_object_unref(file);
  if (!monitor) return;
  // GIO holds back repeated changes of one file for this long (ms); a stored
  // file is written in one go, so the first report is enough.
  g_file_monitor_set_rate_limit(monitor, 100);
  g_signal_connect_data(
      monitor, "changed",
      G_CALLBACK(+[](GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer data) {
        (*static_cast<std::function<void()>*>(data))();
      }),
      new std::function<void()>(std::move(changed)),
      [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); },
      GConnectFlags(0));
  // The monitor lives for the rest of the run, like the mount monitor.
}

}  // namespace glifora::platform
