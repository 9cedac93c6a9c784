#include "platform/desktop/web_window.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/desktop/desktop_app.hpp"
#include "platform/places.hpp"

// The view is a WebKitWebView subclass only to take file drops itself.
//
// Whether a drag carries local files shows only in its data (browsers drag
// links as text/uri-list too), so the first motion of each drag asks for the
// data and the answer to the drag waits for it.
struct _GliforaWebView {
  WebKitWebView parent;
  glifora::platform::WebWindowHandlers* handlers;
  GdkDragContext* probed;  // the drag whose data was asked for (a reference)
  gboolean known;          // its data has come
  gboolean hasFiles;       // and holds local files
  gboolean dropping;       // the data asked for is the drop's
  gboolean inside;         // a drag with files is over the view
};
G_DECLARE_FINAL_TYPE(GliforaWebView, glifora_web_view, GLIFORA, WEB_VIEW, WebKitWebView)
G_DEFINE_TYPE(GliforaWebView, glifora_web_view, WEBKIT_TYPE_WEB_VIEW)

namespace {

GdkAtom uriListAtom() { return gdk_atom_intern_static_string("text/uri-list"); }

bool offersUris(GdkDragContext* context) {
  for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next) {
    if (GDK_POINTER_TO_ATOM(t->data) == uriListAtom()) return true;
  }
  return false;
}

// The local files among the dragged URIs; web and other addresses are left out.
std::vector<std::string> localFiles(GtkSelectionData* data) {
  std::vector<std::string> paths;
  if (gchar** uris = gtk_selection_data_get_uris(data)) {
    for (gchar** u = uris; *u; ++u) {
      if (g_autofree char* path = g_filename_from_uri(*u, nullptr, nullptr)) paths.push_back(path);
    }
    g_strfreev(uris);
  }
  return paths;
}

// Accepts a drag with files as a copy (lighting the drop up once it is over
// the view) and refuses any other.
void answerDrag(GliforaWebView* self, GdkDragContext* context, guint time) {
  if (!self->hasFiles) {
    gdk_drag_status(context, GdkDragAction(0), time);
    return;
  }
  if (!self->inside) {
    self->inside = TRUE;
    if (self->handlers && self->handlers->dragEntered) self->handlers->dragEntered();
  }
  gdk_drag_status(context, GDK_ACTION_COPY, time);
}

gboolean viewDragMotion(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time) {
  GliforaWebView* self = GLIFORA_WEB_VIEW(widget);
  // Text, images and anything else are refused; WebKit never sees the drag.
  if (!offersUris(context)) {
    gdk_drag_status(context, GdkDragAction(0), time);
    return TRUE;
  }
  if (self->probed != context) {
    if (self->probed) g_object_unref(self->probed);
    self->probed = GDK_DRAG_CONTEXT(g_object_ref(context));
    self->known = FALSE;
    self->hasFiles = FALSE;
    gtk_drag_get_data(widget, context, uriListAtom(), time);
    return TRUE;
  }
  // Until the data has come the drag waits for its answer.
  if (self->known) answerDrag(self, context, time);
  return TRUE;
}

void viewDragLeave(GtkWidget* widget, GdkDragContext*, guint) {
  GliforaWebView* self = GLIFORA_WEB_VIEW(widget);
  if (!self->inside) return;
  self->inside = FALSE;
  if (self->handlers && self->handlers->dragLeft) self->handlers->dragLeft();
}

gboolean viewDragDrop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time) {
  if (!offersUris(context)) return FALSE;
  GLIFORA_WEB_VIEW(widget)->dropping = TRUE;
  gtk_drag_get_data(widget, context, uriListAtom(), time);
  return TRUE;
}

void viewDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint, gint,
                          GtkSelectionData* data, guint, guint time) {
  GliforaWebView* self = GLIFORA_WEB_VIEW(widget);
  std::vector<std::string> paths = localFiles(data);
  if (!self->dropping) {
    if (context != self->probed) return;  // the answer for an earlier drag
    self->known = TRUE;
    self->hasFiles = !paths.empty();
    answerDrag(self, context, time);
    return;
  }
  self->dropping = FALSE;
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  if (self->inside) {
    self->inside = FALSE;
    if (self->handlers && self->handlers->dragLeft) self->handlers->dragLeft();
  }
  if (!paths.empty() && self->handlers && self->handlers->dropped) {
    self->handlers->dropped(std::move(paths));
  }
}

void viewDispose(GObject* object) {
  GliforaWebView* self = GLIFORA_WEB_VIEW(object);
  g_clear_object(&self->probed);
  G_OBJECT_CLASS(glifora_web_view_parent_class)->dispose(object);
}

}  // namespace

static void glifora_web_view_class_init(GliforaWebViewClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = viewDispose;
  GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
  widget->drag_motion = viewDragMotion;
  widget->drag_leave = viewDragLeave;
  widget->drag_drop = viewDragDrop;
  widget->drag_data_received = viewDragDataReceived;
}

static void glifora_web_view_init(GliforaWebView* self) {
  self->handlers = nullptr;
  self->probed = nullptr;
  self->known = FALSE;
  self->hasFiles = FALSE;
  self->dropping = FALSE;
  self->inside = FALSE;
}

namespace glifora::platform {
namespace fs = std::filesystem;

namespace {

const char* const SCHEME = "glifora";

// The scheme is registered once per web context; it answers through the
// handlers of the window alive now.
WebWindowHandlers* liveHandlers = nullptr;
GliforaWebView* liveView = nullptr;
bool automationAllowed = false;

void finishScheme(WebKitURISchemeRequest* request, SchemeReply reply) {
  auto* body = new std::string(std::move(reply.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(reply.status),
                                        reply.status == 200 ? "OK" : "Not Found");
  if (!reply.headers.empty()) {
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : reply.headers) {
      soup_message_headers_append(headers, name.c_str(), value.c_str());
      if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
        webkit_uri_scheme_response_set_content_type(response, value.c_str());
      }
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);
  }
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void answerScheme(WebKitURISchemeRequest* request, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!uri) return;  // nothing to answer for
  if (!liveHandlers || !liveHandlers->scheme) {
    finishScheme(request, {});
    return;
  }
  // The request stays alive until it is answered, however late.
  std::shared_ptr<WebKitURISchemeRequest> held(
      static_cast<WebKitURISchemeRequest*>(g_object_ref(request)), g_object_unref);
  liveHandlers->scheme(uri, [held](SchemeReply reply) { finishScheme(held.get(), std::move(reply)); });
}

WebKitWebContext* context() {
  static WebKitWebContext* ctx = [] {
    WebKitWebContext* c = webkit_web_context_get_default();
    // The page is one document that keeps its own font previews; resources
    // it lets go of (fonts scrolled far away) must leave the web process
    // rather than wait in a browser's memory cache.
    webkit_web_context_set_cache_model(c, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    webkit_web_context_register_uri_scheme(c, SCHEME, answerScheme, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(c);
    webkit_security_manager_register_uri_scheme_as_secure(security, SCHEME);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, SCHEME);
    return c;
  }();
  return ctx;
}

std::string frameFile() { return (configHome() / "glifora" / "pencere.ini").string(); }

// A move or resize is kept this long after the last configure event, so that
// a run that ends without quitting still leaves it, without a write for
// every step of a drag.
const guint FRAME_SAVE_DELAY_MS = 500;

}  // namespace

struct ScriptReply::State {
  WebKitScriptMessageReply* reply;
  JSCContext* js;
  bool answered = false;
  ~State() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(js);
  }
};

ScriptReply::ScriptReply(void* reply, void* jsContext) : state_(std::make_shared<State>()) {
  state_->reply = webkit_script_message_reply_ref(static_cast<WebKitScriptMessageReply*>(reply));
  state_->js = JSC_CONTEXT(g_object_ref(jsContext));
}

void ScriptReply::value(const std::string& text) const {
  if (state_->answered) return;
  state_->answered = true;
  GBytes* bytes = g_bytes_new_static(text.data(), text.size());
  JSCValue* v = jsc_value_new_string_from_bytes(state_->js, bytes);
  g_bytes_unref(bytes);
  webkit_script_message_reply_return_value(state_->reply, v);
  g_object_unref(v);
}

void ScriptReply::error(const std::string& text) const {
  if (state_->answered) return;
  state_->answered = true;
  webkit_script_message_reply_return_error_message(state_->reply, text.c_str());
}

struct WebWindow::Impl {
  WebWindowHandlers handlers;
  std::string frameName;
  GtkWidget* window = nullptr;
  GliforaWebView* view = nullptr;
  GApplication* app = nullptr;
  gulong shutdownHandler = 0;
  guint frameTimer = 0;
  bool gone = false;
  EditLabels editLabels;

  void saveFrame() {
    if (frameTimer) {
      g_source_remove(frameTimer);
      frameTimer = 0;
    }
    if (gone || frameName.empty()) return;
    gint x = 0, y = 0, w = 0, h = 0;
    gtk_window_get_position(GTK_WINDOW(window), &x, &y);
    gtk_window_get_size(GTK_WINDOW(window), &w, &h);
    g_autoptr(GKeyFile) kf = g_key_file_new();
    g_key_file_load_from_file(kf, frameFile().c_str(), G_KEY_FILE_NONE, nullptr);
    g_key_file_set_integer(kf, frameName.c_str(), "x", x);
    g_key_file_set_integer(kf, frameName.c_str(), "y", y);
    g_key_file_set_integer(kf, frameName.c_str(), "width", w);
    g_key_file_set_integer(kf, frameName.c_str(), "height", h);
    std::error_code ec;
    fs::create_directories(fs::path(frameFile()).parent_path(), ec);
    g_key_file_save_to_file(kf, frameFile().c_str(), nullptr);
  }

  // The kept frame, when there is a whole one.
  bool restoreFrame(int minWidth, int minHeight) {
    if (frameName.empty()) return false;
    g_autoptr(GKeyFile) kf = g_key_file_new();
    if (!g_key_file_load_from_file(kf, frameFile().c_str(), G_KEY_FILE_NONE, nullptr)) return false;
    GError* error = nullptr;
    int v[4];
    const char* keys[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
      v[i] = g_key_file_get_integer(kf, frameName.c_str(), keys[i], &error);
      if (error) {
        g_error_free(error);
        return false;
      }
    }
    gtk_window_set_default_size(GTK_WINDOW(window), std::max(v[2], minWidth),
                                std::max(v[3], minHeight));
    gtk_window_move(GTK_WINDOW(window), v[0], v[1]);
    return true;
  }

  static gboolean onMessage(WebKitUserContentManager*, JSCValue* value,
                            WebKitScriptMessageReply* reply, gpointer data) {
    Impl* self = static_cast<Impl*>(data);
    std::optional<std::string> text;
    if (g_autofree char* json = jsc_value_to_json(value, 0)) text = json;
    // A failed conversion leaves an exception on the context; clear it.
    jsc_context_clear_exception(jsc_value_get_context(value));
    ScriptReply answer(reply, jsc_value_get_context(value));
    if (self->handlers.message) {
      self->handlers.message(std::move(text), answer);
    } else {
      answer.error("istek yok");
    }
    return TRUE;
  }

  static gboolean onDecide(WebKitWebView*, WebKitPolicyDecision* decision,
                           WebKitPolicyDecisionType type, gpointer data) {
    Impl* self = static_cast<Impl*>(data);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      return FALSE;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    bool allowed = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri &&
                   self->handlers.allowNavigation && self->handlers.allowNavigation(uri);
    if (allowed) {
      webkit_policy_decision_use(decision);
    } else {
      webkit_policy_decision_ignore(decision);
    }
    return TRUE;
  }

  // Keeps the editing items of the menu WebKit built, in the program's
  // words; TRUE (no menu) when none is left.
  static gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                WebKitHitTestResult*, gpointer data) {
    const EditLabels& l = static_cast<Impl*>(data)->editLabels;
    const std::pair<WebKitContextMenuAction, const std::string*> editing[] = {
        {WEBKIT_CONTEXT_MENU_ACTION_CUT, &l.cut},
        {WEBKIT_CONTEXT_MENU_ACTION_COPY, &l.copy},
        {WEBKIT_CONTEXT_MENU_ACTION_PASTE, &l.paste},
        {WEBKIT_CONTEXT_MENU_ACTION_DELETE, &l.remove},
        {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, &l.selectAll},
    };
    std::vector<std::pair<WebKitContextMenuAction, std::string>> kept;
    for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next) {
      const WebKitContextMenuAction action =
          webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(i->data));
      for (const auto& [known, label] : editing) {
        if (action == known && !label->empty()) kept.emplace_back(action, *label);
      }
    }
    webkit_context_menu_remove_all(menu);
    for (const auto& [action, label] : kept) {
      // Select All stands apart from the commands that move text.
      if (action == WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL && kept.size() > 1) {
        webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
      }
      webkit_context_menu_append(
          menu, webkit_context_menu_item_new_from_stock_action_with_label(action, label.c_str()));
    }
    return kept.empty();
  }

  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    Impl* self = static_cast<Impl*>(data);
    if (event == WEBKIT_LOAD_FINISHED && self->handlers.loaded) self->handlers.loaded();
  }

  // The page or a WebDriver session closed the view: the window goes too.
  static void onViewClose(WebKitWebView*, gpointer data) {
    Impl* self = static_cast<Impl*>(data);
    if (!self->gone) gtk_window_close(GTK_WINDOW(self->window));
  }

  static gboolean onConfigure(GtkWidget*, GdkEvent*, gpointer data) {
    Impl* self = static_cast<Impl*>(data);
    if (self->frameTimer) g_source_remove(self->frameTimer);
    self->frameTimer = g_timeout_add(
        FRAME_SAVE_DELAY_MS,
        +[](gpointer d) -> gboolean {
          Impl* impl = static_cast<Impl*>(d);
          impl->frameTimer = 0;
          impl->saveFrame();
          return G_SOURCE_REMOVE;
        },
        self);
    return FALSE;
  }

  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Impl*>(data)->saveFrame();
    return FALSE;
  }

  // Every way of quitting (the Quit action, a signal, the end of the
  // session) passes here while the window still stands.
  static void onShutdown(GApplication*, gpointer data) { static_cast<Impl*>(data)->saveFrame(); }

  static void onDestroy(GtkWidget*, gpointer data) {
    Impl* self = static_cast<Impl*>(data);
    if (self->gone) return;
    if (self->frameTimer) {
      g_source_remove(self->frameTimer);
      self->frameTimer = 0;
    }
    self->gone = true;
    if (liveView == self->view) {
      liveView = nullptr;
      liveHandlers = nullptr;
    }
    self->view->handlers = nullptr;
    if (self->handlers.closed) self->handlers.closed();
  }
};

WebWindow::WebWindow(DesktopApp& app, const WebWindowOptions& options, WebWindowHandlers handlers)
    : impl_(new Impl) {
  impl_->handlers = std::move(handlers);
  impl_->frameName = options.frameName;

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "api", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::api", G_CALLBACK(Impl::onMessage),
                   impl_.get());

  impl_->view = GLIFORA_WEB_VIEW(g_object_new(
      glifora_web_view_get_type(), "web-context", context(), "user-content-manager", content,
      "is-controlled-by-automation", automationAllowed ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  impl_->view->handlers = &impl_->handlers;
  // A page of text and one scrolling list gains nothing from compositing
  // through OpenGL, and where the GL is software (no GPU, a virtual
  // machine, Xvfb) composited frames keep a core busy while previews load
  // and hold ~100 MB more. Painted in software, the same page is idle once
  // drawn.
  WebKitSettings* viewSettings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(impl_->view));
  webkit_settings_set_hardware_acceleration_policy(viewSettings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(impl_->view, "decide-policy", G_CALLBACK(Impl::onDecide), impl_.get());
  g_signal_connect(impl_->view, "load-changed", G_CALLBACK(Impl::onLoadChanged), impl_.get());
  g_signal_connect(impl_->view, "close", G_CALLBACK(Impl::onViewClose), impl_.get());
  g_signal_connect(impl_->view, "context-menu", G_CALLBACK(Impl::onContextMenu), impl_.get());

  impl_->window = gtk_application_window_new(GTK_APPLICATION(app.gtkApplication()));
  GtkWindow* window = GTK_WINDOW(impl_->window);
  gtk_window_set_title(window, options.title.c_str());
  if (!options.iconFile.empty()) gtk_window_set_icon_from_file(window, options.iconFile.c_str(), nullptr);
  gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window), TRUE);
  gtk_style_context_add_class(gtk_widget_get_style_context(impl_->window), "glifora-sayfa");
  setBackground(options.background);
  GdkGeometry hints{};
  hints.min_width = options.minWidth;
  hints.min_height = options.minHeight;
  gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  if (!impl_->restoreFrame(options.minWidth, options.minHeight)) {
    gtk_window_set_default_size(window, options.width, options.height);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(impl_->view));
  g_signal_connect(window, "configure-event", G_CALLBACK(Impl::onConfigure), impl_.get());
  g_signal_connect(window, "delete-event", G_CALLBACK(Impl::onDelete), impl_.get());
  g_signal_connect(window, "destroy", G_CALLBACK(Impl::onDestroy), impl_.get());
  impl_->app = G_APPLICATION(app.gtkApplication());
  impl_->shutdownHandler =
      g_signal_connect(impl_->app, "shutdown", G_CALLBACK(Impl::onShutdown), impl_.get());

  liveHandlers = &impl_->handlers;
  liveView = impl_->view;
  // Shown by present(): the owner shows the window when its page can paint
  // what it is for.
  gtk_widget_show(GTK_WIDGET(impl_->view));
  gtk_widget_realize(impl_->window);
}

WebWindow::~WebWindow() {
  g_signal_handler_disconnect(impl_->app, impl_->shutdownHandler);
  if (!impl_->gone) {
    impl_->saveFrame();
    impl_->handlers.closed = nullptr;
    gtk_widget_destroy(impl_->window);
  }
}

void WebWindow::load(const std::string& uri) {
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(impl_->view), uri.c_str());
}

void WebWindow::evaluate(const std::string& script) {
  if (impl_->gone) return;
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(impl_->view), script.data(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

void WebWindow::present() {
  if (!impl_->gone) gtk_window_present(GTK_WINDOW(impl_->window));
}

void WebWindow::setBackground(std::uint32_t rgb) {
  if (impl_->gone) return;
  const GdkRGBA colour = {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, 1};
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(impl_->view), &colour);
  // The view paints nothing until its page's first frame has come: the
  // window's own background shows through. The menu bar, transparent in
  // most themes, is given the theme's background back.
  static GtkCssProvider* provider = nullptr;
  if (!provider) {
    provider = gtk_css_provider_new();
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  g_autofree char* css = g_strdup_printf(
      "window.glifora-sayfa { background-color: #%06x; }"
      "window.glifora-sayfa > menubar { background-color: @theme_bg_color; }",
      rgb & 0xFFFFFF);
  gtk_css_provider_load_from_data(provider, css, -1, nullptr);
}

bool WebWindow::isActive() const {
  return !impl_->gone && gtk_window_is_active(GTK_WINDOW(impl_->window));
}

void WebWindow::close() {
  if (!impl_->gone) gtk_window_close(GTK_WINDOW(impl_->window));
}

void WebWindow::editingCommand(const std::string& command) {
  if (!impl_->gone) {
    webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(impl_->view), command.c_str());
  }
}

void WebWindow::canEditingCommand(const std::string& command, std::function<void(bool)> answer) {
  if (impl_->gone) {
    answer(false);
    return;
  }
  webkit_web_view_can_execute_editing_command(
      WEBKIT_WEB_VIEW(impl_->view), command.c_str(), nullptr,
      +[](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(bool)>> answer(static_cast<std::function<void(bool)>*>(data));
        const bool can = webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(view),
                                                                            result, nullptr);
        (*answer)(can);
      },
      new std::function<void(bool)>(std::move(answer)));
}

void WebWindow::setEditLabels(EditLabels labels) { impl_->editLabels = std::move(labels); }

void* WebWindow::gtkWindow() const { return impl_->gone ? nullptr : impl_->window; }

namespace {

struct AutomationInfo {
  std::string name, version;
};

WebKitWebView* viewForSession(WebKitAutomationSession*, gpointer) {
  return liveView ? WEBKIT_WEB_VIEW(liveView) : nullptr;
}

void automationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* info = static_cast<AutomationInfo*>(data);
  WebKitApplicationInfo* app = webkit_application_info_new();
  webkit_application_info_set_name(app, info->name.c_str());
  unsigned major = 0, minor = 0, micro = 0;
  std::sscanf(info->version.c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(app, static_cast<guint64>(major), static_cast<guint64>(minor),
                                      static_cast<guint64>(micro));
  webkit_automation_session_set_application_info(session, app);
  webkit_application_info_unref(app);
  // The session drives the window's own view.
  g_signal_connect(session, "create-web-view", G_CALLBACK(viewForSession), nullptr);
}

}  // namespace

void WebWindow::allowAutomation(const std::string& name, const std::string& version) {
  automationAllowed = true;
  WebKitWebContext* ctx = context();
  webkit_web_context_set_automation_allowed(ctx, TRUE);
  auto* info = new AutomationInfo{name, version};  // kept for the whole run
  g_signal_connect(ctx, "automation-started", G_CALLBACK(automationStarted), info);
}

}  // namespace glifora::platform
