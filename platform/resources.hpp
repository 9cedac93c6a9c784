// Where the files shipped beside the program live: GLIFORA_RESOURCES when
// set, else "resources" beside the program's "bin" folder (the build tree
// and an unpacked archive), else the installed data folder.
#pragma once

#include <filesystem>

namespace glifora::platform {

std::filesystem::path resourceDir();
// The running program's own file; empty when it cannot be told.
std::filesystem::path executablePath();

}  // namespace glifora::platform
