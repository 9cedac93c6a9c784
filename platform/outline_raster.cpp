#include "platform/outline_raster.hpp"

#include <algorithm>
#include <cstddef>

namespace glifora::platform {

namespace {

struct Library {
  FT_Library ft = nullptr;
  Library() {
    if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
  }
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

struct SpanTarget {
  std::uint8_t* pixels;
  int width, height;
};

void paintSpans(int y, int count, const FT_Span* spans, void* user) {
  const auto* target = static_cast<const SpanTarget*>(user);
  const int row = target->height - 1 - y;  // the rasteriser counts rows from the bottom
  if (row < 0 || row >= target->height) return;
  std::uint8_t* line = target->pixels + std::size_t(row) * target->width;
  for (int i = 0; i < count; ++i) {
    const int keep = 255 - spans[i].coverage;
    const int end = std::min<int>(spans[i].x + spans[i].len, target->width);
    for (int x = std::max<int>(spans[i].x, 0); x < end; ++x) {
      line[x] = std::uint8_t((line[x] * keep + 127) / 255);
    }
  }
}

}  // namespace

FT_Library threadFreeType() {
  thread_local Library library;
  return library.ft;
}

void darkenWithOutline(const FT_Outline& outline, int width, int height, std::uint8_t* pixels) {
  FT_Library library = threadFreeType();
  if (!library || width <= 0 || height <= 0 || outline.n_points <= 0) return;
  SpanTarget target{pixels, width, height};
  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = paintSpans;
  params.user = &target;
  params.clip_box = {0, 0, width, height};
  FT_Outline_Render(library, const_cast<FT_Outline*>(&outline), &params);
}

}  // namespace glifora::platform
