// Panels, alerts and the clipboard on GTK 3.
#include <gtk/gtk.h>

#include "platform/desktop/desktop.hpp"
#include "platform/desktop/web_window.hpp"

namespace glifora::platform {

namespace {

using ChoiceDone = std::function<void(std::optional<std::vector<std::string>>)>;

// Ends each file panel, whichever function opened it. It takes back the callback that was handed
// to the signal as a raw pointer, and the unique_ptr frees it after the call, so it must run once
// per panel. Any response but acceptance gives nullopt.
void choiceResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<ChoiceDone> done(static_cast<ChoiceDone*>(data));
  std::optional<std::vector<std::string>> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    chosen.emplace();
    GSList* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(dialog));
    for (GSList* f = files; f; f = f->next) {
      // A file that GIO knows without a local path yields null and is left out, so an accepted
      // panel can still give an empty list.
      if (g_autofree char* path = g_file_get_path(G_FILE(f->data))) chosen->push_back(path);
    }
    g_slist_free_full(files, g_object_unref);
  }
  // The panel's own reference, taken when it was shown.
  g_object_unref(dialog);
  (*done)(std::move(chosen));
}

// Returns at once; the answer comes later through `done`. Neither the panel nor the ChoiceDone is
// released here, because both must last until choiceResponse lets go of them. Without a parent the
// panel has no owner window.
void choose(WebWindow* parent, GtkFileChooserAction action, const std::string& acceptLabel,
            const std::string& cancelLabel, const std::string& title, ChoiceDone done) {
  GtkWindow* owner = parent ? static_cast<GtkWindow*>(parent->gtkWindow()) : nullptr;
  GtkFileChooserNative* panel =
      gtk_file_chooser_native_new(title.c_str(), owner, action, acceptLabel.c_str(),
                                  cancelLabel.c_str());
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(panel), TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(panel), TRUE);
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

// Leaves multiple selection off, unlike choose, and shares choiceResponse by wrapping `done` in a
// callback that takes a list.
void chooseImage(WebWindow* parent, const std::string& acceptLabel,
                 const std::string& cancelLabel, const std::string& title,
                 const std::vector<std::string>& extensions,
                 std::function<void(std::optional<std::string>)> done) {
  GtkWindow* owner = parent ? static_cast<GtkWindow*>(parent->gtkWindow()) : nullptr;
  GtkFileChooserNative* panel =
      gtk_file_chooser_native_new(title.c_str(), owner, GTK_FILE_CHOOSER_ACTION_OPEN,
                                  acceptLabel.c_str(), cancelLabel.c_str());
  // GTK 3's patterns match case-sensitively: "*.[pP][nN][gG]" takes every spelling.
  GtkFileFilter* filter = gtk_file_filter_new();
  for (const std::string& extension : extensions) {
    std::string pattern = "*.";
    for (char c : extension) {
      // Letters become a pair in brackets, while characters without case stay as they are: jp2
      // gives *.[jJ][pP]2.
      const char lower = g_ascii_tolower(c), upper = g_ascii_toupper(c);
      pattern += lower == upper ? std::string(1, c) : std::string{'[', lower, upper, ']'};
    }
    gtk_file_filter_add_pattern(filter, pattern.c_str());
  }
  // The chooser takes over the new filter's floating reference, so there is nothing to release
  // here.
  gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(panel), filter);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(panel), TRUE);
  ChoiceDone single = [done = std::move(done)](std::optional<std::vector<std::string>> chosen) {
    // An empty list, from a file without a local path, counts as no choice, just like a cancel.
    if (chosen && !chosen->empty()) return done(chosen->front());
    done(std::nullopt);
  };
  g_signal_connect(panel, "response", G_CALLBACK(choiceResponse), new ChoiceDone(std::move(single)));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(panel));
}

// Blocks in a main loop of its own until answered. Timers and posted work go on running meanwhile,
// so the caller's state may have changed by the time it returns.
int askTwoWay(const std::string& message, const std::string& detail, const std::string& first,
              const std::string& second) {
  // The texts are passed as arguments of "%s" and not as the format, so a percent sign in them is
  // shown as it is.
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                             GTK_BUTTONS_NONE, "%s", message.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), first.c_str(), 0);
  gtk_dialog_add_button(GTK_DIALOG(dialog), second.c_str(), 1);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  // Closing the dialog gives a negative response, which counts as the second button. The choice
  // that does no harm when nobody decides therefore belongs in `second`.
  return response == 0 ? 0 : 1;
}

void showAbout(WebWindow* parent, const AboutInfo& info) {
  // Holds the one About box while it is on screen. A further call raises that box with the texts
  // it already has and ignores the new `info`.
  static GtkWidget* open = nullptr;
  if (open) {
    gtk_window_present(GTK_WINDOW(open));
    return;
  }
  GtkWindow* owner = parent ? static_cast<GtkWindow*>(parent->gtkWindow()) : nullptr;
  GtkWidget* dialog = gtk_about_dialog_new();
  GtkAboutDialog* about = GTK_ABOUT_DIALOG(dialog);
  gtk_about_dialog_set_program_name(about, info.name.c_str());
  gtk_about_dialog_set_version(about, info.version.c_str());
  // The licence as a line of the program's own: GTK's licence texts and the
  // page switcher they bring are in the desktop's language.
  std::string comments = info.comments;
  // The blank line goes in just when there are comments for it to separate from the licence.
  if (!info.licence.empty()) comments += (comments.empty() ? "" : "\n\n") + info.licence;
  gtk_about_dialog_set_comments(about, comments.c_str());
  if (!info.website.empty()) {
    gtk_about_dialog_set_website(about, info.website.c_str());
    gtk_about_dialog_set_website_label(about, info.websiteLabel.c_str());
  }
  // An icon that cannot be loaded gives null and the logo is left unset. The box holds its own
  // reference, so ours is dropped.
  if (GdkPixbuf* logo = gdk_pixbuf_new_from_file_at_size(info.iconFile.c_str(), 128, 128, nullptr)) {
    gtk_about_dialog_set_logo(about, logo);
    g_object_unref(logo);
  }
  // Set after the name, which makes GTK write its own title.
  gtk_window_set_title(GTK_WINDOW(dialog), info.title.c_str());
  // The box's built-in close button answers with this response, which is how it can be found and
  // given the program's word.
  if (GtkWidget* close = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog),
                                                            GTK_RESPONSE_DELETE_EVENT)) {
    gtk_button_set_label(GTK_BUTTON(close), info.closeLabel.c_str());
  }
  if (owner) {
    gtk_window_set_transient_for(GTK_WINDOW(dialog), owner);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  }
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  // Runs however the box goes, by its button or together with its parent, so `open` does not keep
  // pointing at a destroyed widget.
  g_signal_connect(dialog, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { open = nullptr; }),
                   nullptr);
  open = dialog;
  gtk_window_present(GTK_WINDOW(dialog));
}

void setClipboardText(const std::string& text) {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // GTK keeps a copy, so the caller's string may go away after the call.
  gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
}

}  // namespace glifora::platform
