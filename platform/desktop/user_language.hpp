// The user's interface language settings after the POSIX and GNU
// conventions: LANGUAGE (a colon-separated list of preferences), then the
// locale of LC_ALL, LC_MESSAGES or LANG, whichever is set first.
#pragma once

#include <string>
#include <vector>

namespace glifora::platform {

// Preferred languages in order, as "ll" or "ll-RR" (codeset and modifier
// dropped); the C and POSIX locales give nothing.
std::vector<std::string> preferredLanguages();
// The region of the locale in force ("TR" of "tr_TR.UTF-8"); "" when none.
std::string userRegion();

}  // namespace glifora::platform
