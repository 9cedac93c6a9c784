// Main-loop posting on GLib's default main context.
#include <glib.h>

#include "platform/desktop/desktop.hpp"

namespace glifora::platform {

namespace {

using Work = std::function<void()>;

// Work posted from anywhere (a reload after another process's write, a
// worker's answer) must not throw through GLib's C frames, which would end
// the program: what it throws is dropped here, and the loop goes on.
gboolean runOnce(gpointer data) {
  try {
    (*static_cast<Work*>(data))();
  } catch (...) {
  }
  return G_SOURCE_REMOVE;
}

void destroyWork(gpointer data) { delete static_cast<Work*>(data); }

}  // namespace

void runOnMain(std::function<void()> work) {
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, runOnce, new Work(std::move(work)),
                             destroyWork);
}

unsigned runAfter(double seconds, std::function<void()> work) {
  auto ms = static_cast<guint>(seconds * 1000.0 + 0.5);
  return g_timeout_add_full(G_PRIORITY_DEFAULT, ms, runOnce, new Work(std::move(work)),
                            destroyWork);
}

void cancelRun(unsigned id) {
  if (id == 0) return;
  // The source is gone once it has run; asking for it then is not an error.
  if (GSource* s = g_main_context_find_source_by_id(nullptr, id)) g_source_destroy(s);
}

}  // namespace glifora::platform
