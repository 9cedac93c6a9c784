/*
 * Routes the signals of a GtkApplication to the caller's handlers, with the Impl as the user data
 * they share. Local options are read first, then startup runs once in the first instance, then
 * activate or open for each start. Quitting by call or by signal ends the main loop, after which
 * shutdown tells the terminating handler. Menu items reach their callbacks by action name, through
 * the application's "app." actions.
 */
#include "platform/desktop/desktop_app.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <map>

namespace glifora::platform {

struct DesktopApp::Impl {
  GtkApplication* app = nullptr;
  Handlers handlers;
  bool loginItem = false;
  bool automation = false;
  bool started = false;
  std::map<std::string, std::function<void()>> actions;
  // The menu bar model, kept for the program's life: a window shows the
  // model it found when it was made, so a new language replaces the items
  // of this one rather than the model.
  GMenu* menuBar = nullptr;

  // Runs in the process just started, before it registers, so a change of flags here still decides
  // whether it becomes an instance of its own.
  static gint localOptions(GApplication* app, GVariantDict* options, gpointer data) {
    Impl* self = static_cast<Impl*>(data);
    self->loginItem = g_variant_dict_contains(options, "login-item");
    self->automation = g_variant_dict_contains(options, "automation");
    // A driven instance never hands itself over to one the user runs.
    if (self->automation) {
      // The flags already set are kept, since losing G_APPLICATION_HANDLES_OPEN would stop file
      // arguments from being opened.
      g_application_set_flags(
          app, GApplicationFlags(g_application_get_flags(app) | G_APPLICATION_NON_UNIQUE));
    }
    // A negative value lets GApplication go on; zero or more would end the process with that exit
    // status.
    return -1;
  }

  static void startup(GApplication* app, gpointer data) {
    Impl* self = static_cast<Impl*>(data);
    // Quitting is always explicit; a run without a window (silent, login
    // item) must not end by itself.
    g_application_hold(app);
    // GLib delivers these from the main loop rather than inside a signal handler, so calling into
    // GApplication is allowed here.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      g_unix_signal_add(
          sig,
          +[](gpointer a) -> gboolean {
            g_application_quit(G_APPLICATION(a));
            return G_SOURCE_CONTINUE;
          },
          app);
    }
    // Startup comes before the first activate or open, so this handler can prepare what those two
    // rely on.
    if (self->handlers.starting) self->handlers.starting(self->loginItem);
  }

  static void activate(GApplication*, gpointer data) {
    Impl* self = static_cast<Impl*>(data);
    if (self->handlers.activate) self->handlers.activate();
  }

  static void open(GApplication*, GFile** files, gint count, const gchar*, gpointer data) {
    Impl* self = static_cast<Impl*>(data);
    std::vector<std::string> paths;
    for (gint i = 0; i < count; ++i) {
      // Files without a local path are dropped one by one: a local file and a web address together
      // open just the local file.
      if (g_autofree char* p = g_file_get_path(files[i])) paths.push_back(p);
    }
    // Web and device addresses have no local file to work on: with none left
    // the start is a plain one, not one that opens documents.
    if (paths.empty()) {
      activate(nullptr, data);
    } else if (self->handlers.open) {
      self->handlers.open(std::move(paths));
    }
  }

  static void shutdown(GApplication*, gpointer data) {
    Impl* self = static_cast<Impl*>(data);
    if (self->handlers.terminating) self->handlers.terminating();
  }
};

// The signals hold a bare pointer to the Impl, so it must stay in place for as long as the
// application can emit them.
DesktopApp::DesktopApp(const std::string& id, Handlers handlers) : impl_(new Impl) {
  impl_->handlers = std::move(handlers);
  impl_->app = gtk_application_new(id.c_str(), G_APPLICATION_HANDLES_OPEN);
  GApplication* app = G_APPLICATION(impl_->app);
  g_application_set_option_context_parameter_string(app, "[FILE…]");
  // Without a target variable the option lands in the dictionary that localOptions reads, where
  // its presence is the whole answer.
  g_application_add_main_option(app, "login-item", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE,
                                "Started as the login item", nullptr);
  g_application_add_main_option(app, "automation", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE,
                                "Let a WebDriver session drive the window", nullptr);
  g_signal_connect(app, "handle-local-options", G_CALLBACK(Impl::localOptions), impl_.get());
  g_signal_connect(app, "startup", G_CALLBACK(Impl::startup), impl_.get());
  g_signal_connect(app, "activate", G_CALLBACK(Impl::activate), impl_.get());
  g_signal_connect(app, "open", G_CALLBACK(Impl::open), impl_.get());
  g_signal_connect(app, "shutdown", G_CALLBACK(Impl::shutdown), impl_.get());
}

// The Impl is freed after this body, so it is still valid while the application is released.
DesktopApp::~DesktopApp() {
  if (impl_->menuBar) g_object_unref(impl_->menuBar);
  g_object_unref(impl_->app);
}

int DesktopApp::run(int argc, char** argv) {
  return g_application_run(G_APPLICATION(impl_->app), argc, argv);
}

// Ends the main loop even though startup's hold is never released.
void DesktopApp::quit() { g_application_quit(G_APPLICATION(impl_->app)); }

bool DesktopApp::automation() const { return impl_->automation; }

// Adding a name again replaces both the stored callback and the action.
void DesktopApp::addAction(const std::string& name, std::function<void()> action) {
  impl_->actions[name] = std::move(action);
  GSimpleAction* a = g_simple_action_new(name.c_str(), nullptr);
  g_signal_connect_data(a, "activate",
                        G_CALLBACK(+[](GSimpleAction* act, GVariant*, gpointer data) {
                          Impl* self = static_cast<Impl*>(data);
                          auto it = self->actions.find(g_action_get_name(G_ACTION(act)));
                          if (it != self->actions.end() && it->second) it->second();
                        }),
                        impl_.get(), nullptr, GConnectFlags(0));
  g_action_map_add_action(G_ACTION_MAP(impl_->app), G_ACTION(a));
  g_object_unref(a);
}

void DesktopApp::setMenuBar(const std::vector<Menu>& menus) {
  const bool first = impl_->menuBar == nullptr;
  if (first) impl_->menuBar = g_menu_new();
  GMenu* bar = impl_->menuBar;
  g_menu_remove_all(bar);
  for (const Menu& m : menus) {
    GMenu* menu = g_menu_new();
    GMenu* section = g_menu_new();
    // Adds the section to the menu unless it is empty, then starts a new one. Items A, separator,
    // separator, B give the sections A and B, as the second separator finds nothing to close.
    auto closeSection = [&] {
      if (g_menu_model_get_n_items(G_MENU_MODEL(section)) > 0) {
        g_menu_append_section(menu, nullptr, G_MENU_MODEL(section));
      }
      g_object_unref(section);
      section = g_menu_new();
    };
    for (const MenuItem& item : m.items) {
      if (item.label.empty()) {
        closeSection();
        continue;
      }
      std::string detailed = "app." + item.action;
      g_menu_append(section, item.label.c_str(), detailed.c_str());
      const char* accels[] = {item.accel.c_str(), nullptr};
      // An empty list clears the accelerator left by an earlier menu bar. An action listed twice
      // ends up with what its later item says.
      const char* none[] = {nullptr};
      gtk_application_set_accels_for_action(impl_->app, detailed.c_str(),
                                            item.accel.empty() ? none : accels);
    }
    closeSection();
    // The last closeSection left a fresh, unused section behind.
    g_object_unref(section);
    g_menu_append_submenu(bar, m.title.c_str(), G_MENU_MODEL(menu));
    g_object_unref(menu);
  }
  // Once is enough, because later calls change the items of this same model.
  if (first) gtk_application_set_menubar(impl_->app, G_MENU_MODEL(bar));
}

// Borrowed: no reference is added, so the pointer is good only while this object lives.
void* DesktopApp::gtkApplication() const { return impl_->app; }

}  // namespace glifora::platform
