// A library scan with a progress bar on stderr when it is a terminal; shared
// by the commands that scan.
#pragma once

#include "library/kutuphane.hpp"

namespace glifora::cli {

void scanWithProgress(Kutuphane& kutuphane);

}  // namespace glifora::cli
