#include "platform/parallel.hpp"

#include <tbb/parallel_for.h>

namespace glifora::platform {

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) {
  // Grain 1: items (font files, candidate fonts) vary a lot in cost.
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1),
                    [&](const tbb::blocked_range<std::size_t>& r) {
                      for (std::size_t i = r.begin(); i != r.end(); ++i) body(i);
                    });
}

}  // namespace glifora::platform
