// A drag source for the end-to-end test: a small window at the top-left of
// the screen from which a drag carries a file or a web address (as
// text/uri-list, the way a browser drags a link) or a text snippet (as
// text/plain). With "pano" it shows no window and holds an image (read from
// PATH) on the clipboard instead, as an image viewer would, until it ends.
//   surukle_kaynagi dosya PATH | adres URI | metin TEXT | pano PATH
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string kip, deger;

void veriVer(GtkWidget*, GdkDragContext*, GtkSelectionData* veri, guint, guint, gpointer) {
  if (kip == "dosya") {
    g_autofree char* uri = g_filename_to_uri(deger.c_str(), nullptr, nullptr);
    char* uriler[] = {uri, nullptr};
    gtk_selection_data_set_uris(veri, uriler);
  } else if (kip == "adres") {
    char* uriler[] = {deger.data(), nullptr};
    gtk_selection_data_set_uris(veri, uriler);
  } else {
    gtk_selection_data_set_text(veri, deger.c_str(), -1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 3) return 2;
  kip = argv[1];
  deger = argv[2];
  if (kip == "pano") {
    GdkPixbuf* resim = gdk_pixbuf_new_from_file(deger.c_str(), nullptr);
    if (!resim) return 1;
    gtk_clipboard_set_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), resim);
    g_object_unref(resim);
    std::printf("hazir\n");
    std::fflush(stdout);
    gtk_main();
    return 0;
  }
  GtkWidget* pencere = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(pencere), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(pencere), 80, 80);
  gtk_window_move(GTK_WINDOW(pencere), 0, 0);
  GtkWidget* kutu = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(kutu), gtk_label_new(kip.c_str()));
  gtk_container_add(GTK_CONTAINER(pencere), kutu);
  GtkTargetEntry hedef = kip != "metin" ? GtkTargetEntry{const_cast<char*>("text/uri-list"), 0, 0}
                                        : GtkTargetEntry{const_cast<char*>("text/plain"), 0, 0};
  gtk_drag_source_set(kutu, GDK_BUTTON1_MASK, &hedef, 1, GDK_ACTION_COPY);
  g_signal_connect(kutu, "drag-data-get", G_CALLBACK(veriVer), nullptr);
  g_signal_connect(pencere, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(pencere, "map-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                     std::printf("hazir\n");
                     std::fflush(stdout);
                     return FALSE;
                   }),
                   nullptr);
  gtk_widget_show_all(pencere);
  gtk_main();
  return 0;
}
