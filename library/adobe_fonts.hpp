// The fonts that Adobe Fonts (Creative Cloud) has installed, read from the
// entitlement file its desktop component keeps in the home folder, so that
// the library neither activates them again nor calls them missing.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace glifora::AdobeFonts {

// The entitlement file under the home folder.
std::filesystem::path dosya();

// Loose keys of the full names of the installed fonts; empty when the file is
// missing, unreadable or lists nothing installed. Read afresh on every call.
std::set<std::string> etkinler();

}  // namespace glifora::AdobeFonts
