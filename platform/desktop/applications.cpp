// Applications and file types through GIO's GAppInfo and GDesktopAppInfo.
#include "platform/desktop/applications.hpp"

#include <gdk/gdk.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>

namespace glifora::platform {

namespace {

Application describe(GAppInfo* info) {
  const char* id = g_app_info_get_id(info);
  const char* name = g_app_info_get_name(info);
  return {id ? id : "", name ? name : ""};
}

// The desktop entry of that id; null when it is not installed. GIO refuses
// entries whose program is missing, so an entry left behind by an
// uninstalled application does not count.
GDesktopAppInfo* findApplication(const std::string& desktopId) {
  if (desktopId.empty()) return nullptr;
  return g_desktop_app_info_new(desktopId.c_str());
}

}  // namespace

std::optional<Application> installedApplication(const std::string& desktopId) {
  g_autoptr(GDesktopAppInfo) app = findApplication(desktopId);
  if (!app) return std::nullopt;
  return describe(G_APP_INFO(app));
}

std::optional<Application> defaultApplicationForType(const std::string& mimeType) {
  if (mimeType.empty()) return std::nullopt;
  g_autoptr(GAppInfo) app = g_app_info_get_default_for_type(mimeType.c_str(), FALSE);
  if (!app) return std::nullopt;
  return describe(app);
}

std::vector<Application> applicationsForType(const std::string& mimeType) {
  std::vector<Application> apps;
  if (mimeType.empty()) return apps;
  // GIO's full list is not promised to start with the default (an explicit
  // default of another desktop environment's list, for one), so it is put
  // first here.
  if (auto first = defaultApplicationForType(mimeType)) apps.push_back(*first);
  GList* all = g_app_info_get_all_for_type(mimeType.c_str());
  for (GList* l = all; l; l = l->next) {
    Application a = describe(G_APP_INFO(l->data));
    if (std::none_of(apps.begin(), apps.end(),
                     [&](const Application& b) { return b.id == a.id; })) {
      apps.push_back(std::move(a));
    }
  }
  g_list_free_full(all, g_object_unref);
  return apps;
}

std::string fileType(const std::string& path) {
  if (path.empty()) return "";
  g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
  g_autoptr(GFileInfo) info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
  if (!info) return "";
  const char* type = g_file_info_get_attribute_string(info, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE);
  if (!type) return "";
  // Content types are MIME types on Unix; the conversion says so.
  g_autofree char* mime = g_content_type_get_mime_type(type);
  return mime ? mime : "";
}

std::vector<Application> applicationsForFile(const std::string& path) {
  std::string type = fileType(path);
  if (type.empty()) return {};
  return applicationsForType(type);
}

bool mimeTypeKnown(const std::string& mimeType) {
  if (mimeType.empty()) return false;
  GList* types = g_content_types_get_registered();
  bool known = false;
  for (GList* l = types; l && !known; l = l->next) {
    known = mimeType == static_cast<const char*>(l->data);
  }
  g_list_free_full(types, g_free);
  return known;
}

bool setDefaultApplicationForType(const std::string& desktopId, const std::string& mimeType) {
  if (mimeType.empty()) return false;
  g_autoptr(GDesktopAppInfo) app = findApplication(desktopId);
  if (!app) return false;
  return g_app_info_set_as_default_for_type(G_APP_INFO(app), mimeType.c_str(), nullptr);
}

void resetTypeAssociations(const std::string& mimeType) {
  if (mimeType.empty()) return;
  g_app_info_reset_type_associations(mimeType.c_str());
}

bool removeApplicationForType(const std::string& desktopId, const std::string& mimeType) {
  g_autoptr(GDesktopAppInfo) app = findApplication(desktopId);
  if (!app || mimeType.empty()) return false;
  return g_app_info_remove_supports_type(G_APP_INFO(app), mimeType.c_str(), nullptr);
}

bool launchApplication(const std::string& desktopId, const std::string& path) {
  g_autoptr(GDesktopAppInfo) app = findApplication(desktopId);
  if (!app || path.empty()) return false;
  g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
  g_autoptr(GAppLaunchContext) context = nullptr;
  // Without a display (a test, a session without one) GIO launches without
  // a context; the application then only misses the startup notification.
  if (GdkDisplay* display = gdk_display_get_default()) {
    context = G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display));
  }
  GList files = {file, nullptr, nullptr};
  return g_app_info_launch(G_APP_INFO(app), &files, context, nullptr);
}

}  // namespace glifora::platform
