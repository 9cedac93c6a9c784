// Office suites that read the font list once, at start: after an activation
// the page asks the user to restart the ones that are running.
#pragma once

#include <string>
#include <vector>

namespace glifora {

// The office applications among the running programs (their command names),
// by display name, sorted; an application running twice is named twice.
std::vector<std::string> acikOffice(const std::vector<std::string>& calisanProgramlar);

}  // namespace glifora
