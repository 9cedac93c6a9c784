// Images on the GTK 3 clipboard, as GdkPixbuf.
#include <gtk/gtk.h>

#include <cstring>

#include "platform/desktop/desktop.hpp"

namespace glifora::platform {

std::optional<Image> clipboardImage() {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // GTK runs the main loop while it waits for the answer, so other handlers may run before this
  // returns.
  GdkPixbuf* pixbuf = gtk_clipboard_wait_for_image(clipboard);
  if (!pixbuf) return std::nullopt;
  Image image;
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  // Any other pixel layout leaves `image` as it was constructed, and the empty test at the end
  // then gives nothing.
  if (gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
      gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && (channels == 3 || channels == 4)) {
    image.width = gdk_pixbuf_get_width(pixbuf);
    image.height = gdk_pixbuf_get_height(pixbuf);
    image.alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    // Source rows can be padded while the output is packed: five RGB pixels take 15 bytes, often
    // in a stride of 16, and become 20 bytes of RGBA.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
    for (int y = 0; y < image.height; ++y) {
      const guchar* row = pixels + std::size_t(y) * std::size_t(stride);
      std::uint8_t* out = image.rgba.data() + std::size_t(y) * std::size_t(image.width) * 4;
      for (int x = 0; x < image.width; ++x) {
        std::memcpy(out + x * 4, row + x * channels, 3);
        out[x * 4 + 3] = channels == 4 ? row[x * channels + 3] : 255;
      }
    }
  }
  // The pixels belong to the pixbuf, so it is released only after they are copied.
  g_object_unref(pixbuf);
  if (image.empty()) return std::nullopt;
  return image;
}

bool clipboardHasImage() {
  return gtk_clipboard_wait_is_image_available(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
}

void setClipboardImage(const Image& image) {
  if (image.empty()) return;
  // GBytes takes its own copy, so the pixbuf does not depend on the caller's image after this
  // returns.
  GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, image.width,
                                                image.height, image.width * 4);
  g_bytes_unref(bytes);
  gtk_clipboard_set_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), pixbuf);
  g_object_unref(pixbuf);
}

}  // namespace glifora::platform
