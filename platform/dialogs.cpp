// Panels, alerts and the clipboard on GTK 3.
#include <gtk/gtk.h>

#include "platform/desktop.hpp"
#include "platform/web_window.hpp"

namespace glifora::platform {

namespace {

using ChoiceDone = std::function<void(std::optional<std::vector<std::string>>)>;

// Owns the heap-allocated callback from here on and deletes it on return, so it can run only once
// per panel.
void choiceResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<ChoiceDone> done(static_cast<ChoiceDone*>(data));
  std::optional<std::vector<std::string>> chosen;
  // Any other response leaves the optional empty, which tells the caller the user backed out. An
  // accepted choice gives a list, though that list can itself be empty.
  if (response == GTK_RESPONSE_ACCEPT) {
    chosen.emplace();
    GSList* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(dialog));
    for (GSList* f = files; f; f = f->next) {
      // A file with no local path, such as one on some remote locations, yields null and is
      // skipped, so the list can be shorter than the selection.
      if (g_autofree char* path = g_file_get_path(G_FILE(f->data))) chosen->push_back(path);
    }
    // GTK hands over both the list and a reference to each file, so both are released here.
    g_slist_free_full(files, g_object_unref);
  }
  // The panel's own reference, taken when it was shown.
  g_object_unref(dialog);
  (*done)(std::move(chosen));
}

// Returns as soon as the panel is on screen; the answer reaches `done` later, from the main loop.
// A null parent gives a panel without an owner window.
void choose(WebWindow* parent, GtkFileChooserAction action, const std::string& acceptLabel,
            const std::string& cancelLabel, const std::string& title, ChoiceDone done) {
  GtkWindow* owner = parent ? static_cast<GtkWindow*>(parent->gtkWindow()) : nullptr;
  GtkFileChooserNative* panel =
      gtk_file_chooser_native_new(title.c_str(), owner, action, acceptLabel.c_str(),
                                  cancelLabel.c_str());
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(panel), TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(panel), TRUE);
  // The callback must outlive this call, so it moves to the heap and choiceResponse takes it over.
  g_signal_connect(panel, "response", G_CALLBACK(choiceResponse), new ChoiceDone(std::move(done)));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(panel));
}

}  // namespace

void chooseFolders(WebWindow* parent, const std::string& acceptLabel,
                   const std::string& cancelLabel, const std::string& title,
                   std::function<void(std::optional<std::vector<std::string>>)> done) {
  choose(parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, acceptLabel, cancelLabel, title,
         std::move(done));
}

void chooseFiles(WebWindow* parent, const std::string& acceptLabel,
                 const std::string& cancelLabel, const std::string& title,
                 std::function<void(std::optional<std::vector<std::string>>)> done) {
  choose(parent, GTK_FILE_CHOOSER_ACTION_OPEN, acceptLabel, cancelLabel, title, std::move(done));
}

// Selects a single file, and the null cancel label leaves GTK its default wording. Extensions are
// given without the dot.
void chooseImage(WebWindow* parent, const std::string& acceptLabel, const std::string& title,
                 const std::vector<std::string>& extensions,
                 std::function<void(std::optional<std::string>)> done) {
  GtkWindow* owner = parent ? static_cast<GtkWindow*>(parent->gtkWindow()) : nullptr;
  GtkFileChooserNative* panel = gtk_file_chooser_native_new(
      title.c_str(), owner, GTK_FILE_CHOOSER_ACTION_OPEN, acceptLabel.c_str(), nullptr);
  // GTK 3's patterns match case-sensitively: "*.[pP][nN][gG]" takes every spelling.
  GtkFileFilter* filter = gtk_file_filter_new();
  for (const std::string& extension : extensions) {
    std::string pattern = "*.";
    for (char c : extension) {
      const char lower = g_ascii_tolower(c), upper = g_ascii_toupper(c);
      // Characters without case are copied as they are: "jp2" becomes "*.[jJ][pP]2". The ASCII
      // functions leave the bytes of UTF-8 sequences alone.
      pattern += lower == upper ? std::string(1, c) : std::string{'[', lower, upper, ']'};
    }
    gtk_file_filter_add_pattern(filter, pattern.c_str());
  }
  gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(panel), filter);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(panel), TRUE);
  // Adapts the list callback to one path, so choiceResponse serves here too. Backing out and
  // accepting a file with no local path both arrive as nothing.
  ChoiceDone single = [done = std::move(done)](std::optional<std::vector<std::string>> chosen) {
    if (chosen && !chosen->empty()) return done(chosen->front());
    done(std::nullopt);
  };
  g_signal_connect(panel, "response", G_CALLBACK(choiceResponse), new ChoiceDone(std::move(single)));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(panel));
}

// Blocks until answered and returns 0 for the first button, 1 for the second. Closing the dialog
// gives a negative response, which also counts as 1, so callers should pass the choice that suits
// a dismissal as `second`.
int askTwoWay(const std::string& message, const std::string& detail, const std::string& first,
              const std::string& second) {
  // The text goes through "%s" so that a percent sign in it is not read as a format.
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                             GTK_BUTTONS_NONE, "%s", message.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), first.c_str(), 0);
  gtk_dialog_add_button(GTK_DIALOG(dialog), second.c_str(), 1);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  // This runs a nested main loop: other events and callbacks are still handled while the caller
  // waits.
  gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return response == 0 ? 0 : 1;
}

void showAbout(WebWindow* parent, const std::string& name, const std::string& version) {
  GtkWindow* owner = parent ? static_cast<GtkWindow*>(parent->gtkWindow()) : nullptr;
  gtk_show_about_dialog(owner, "program-name", name.c_str(), "version", version.c_str(),
                        "logo-icon-name", "font-x-generic", nullptr);
}

void setClipboardText(const std::string& text) {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // GTK copies the text, so the string need not outlive the call.
  gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
}

}  // namespace glifora::platform
