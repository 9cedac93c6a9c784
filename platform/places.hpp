// The user's folders after the XDG base directory conventions. Each follows
// its environment variable when it is set to an absolute path, else the
// default under the home directory.
#pragma once

#include <filesystem>

namespace glifora::platform {

std::filesystem::path homeDir();     // HOME, else the password database
std::filesystem::path dataHome();    // XDG_DATA_HOME, else ~/.local/share
std::filesystem::path configHome();  // XDG_CONFIG_HOME, else ~/.config
// XDG_RUNTIME_DIR, else a private folder per user under the temporary folder.
std::filesystem::path runtimeDir();

}  // namespace glifora::platform
