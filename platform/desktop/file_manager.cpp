// Revealing files and opening folders and addresses with the desktop's
// default applications.
#include <gio/gio.h>
#include <gio/gunixmounts.h>

#include <memory>

#include "platform/desktop/desktop.hpp"

namespace glifora::platform {

namespace {

using Done = std::function<void(bool)>;

// Opens the URI with its default application; `done` hears whether one
// took it.
void launchUri(const std::string& uri, Done done) {
  g_app_info_launch_default_for_uri_async(
      uri.c_str(), nullptr, nullptr,
      +[](GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Done> done(static_cast<Done*>(data));
        const bool launched = g_app_info_launch_default_for_uri_finish(result, nullptr);
        if (*done) (*done)(launched);
      },
      new Done(std::move(done)));
}

std::string fileUri(const std::string& path) {
  g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  return uri ? uri : "";
}

struct Reveal {
  std::string folder;
  Done done;
};

void revealDone(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Reveal> reveal(static_cast<Reveal*>(data));
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  // No file manager answers the interface: open the folder instead.
  if (!reply) return openFolder(reveal->folder, std::move(reveal->done));
  if (reveal->done) reveal->done(true);
}

}  // namespace

void showInFileManager(const std::string& path, std::function<void(bool)> done) {
  std::string uri = fileUri(path);
  std::string folder = path.substr(0, path.rfind('/') == 0 ? 1 : path.rfind('/'));
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus || uri.empty()) {
    openFolder(folder, std::move(done));
    return;
  }
  const char* uris[] = {uri.c_str(), nullptr};
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems",
                         g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                         nullptr, revealDone, new Reveal{folder, std::move(done)});
}

void openFolder(const std::string& path, std::function<void(bool)> done) {
  // The default application of anything but a folder is not a file manager.
  g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
  std::string uri = fileUri(path);
  if (g_file_query_file_type(file, G_FILE_QUERY_INFO_NONE, nullptr) != G_FILE_TYPE_DIRECTORY ||
      uri.empty()) {
    if (done) done(false);
    return;
  }
  launchUri(uri, std::move(done));
}

void openUri(const std::string& uri, std::function<void(bool)> done) { launchUri(uri, std::move(done)); }

void watchVolumeMounts(std::function<void()> mounted) {
  // The mount table's monitor, not the volume monitor: the latter leaves out
  // what it does not show the user (fstab and automount points under /mnt or
  // /srv, network shares mounted by hand), where library folders live too.
  // The monitor lives for the rest of the run.
  GUnixMountMonitor* monitor = g_unix_mount_monitor_get();
  g_signal_connect_data(
      monitor, "mounts-changed", G_CALLBACK(+[](GUnixMountMonitor*, gpointer data) {
        (*static_cast<std::function<void()>*>(data))();
      }),
      new std::function<void()>(std::move(mounted)),
      [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); },
      GConnectFlags(0));
}

}  // namespace glifora::platform
