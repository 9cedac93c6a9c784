// Parallel loops over all cores.
#pragma once

#include <cstddef>
#include <functional>

namespace glifora::platform {

// Calls body(i) for every i in [0, count), spread over all cores; returns
// when every call has returned. Each call should write only its own slot.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body);

}  // namespace glifora::platform
