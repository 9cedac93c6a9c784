// The menu bar's content in the current interface language; the program
// installs it at start-up and again whenever the language changes.
#pragma once

#include <vector>

#include "platform/desktop/desktop_app.hpp"

namespace glifora {

std::vector<platform::Menu> menuCubugu();

}  // namespace glifora
