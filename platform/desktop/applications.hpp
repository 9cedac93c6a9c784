// Applications and file types through GIO: which applications are installed
// (desktop entries), which of them open a MIME type or a file, the user's
// default applications (written to $XDG_CONFIG_HOME/mimeapps.list) and
// launching an application with a file.
//
// GIO reads the XDG folders once, at its first use in the process, and
// notices later changes to desktop entries a moment after they happen.
// Failures are not exceptions: lookups give nothing or an empty list, writes
// and launches say false.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace glifora::platform {

struct Application {
  std::string id;    // desktop id, "name.desktop"
  std::string name;  // display name, in the user's language when the entry has it
};

// The application of that desktop id; nothing when it is not installed (or
// its program cannot be found).
std::optional<Application> installedApplication(const std::string& desktopId);

// The application the user's desktop opens the type with; nothing when no
// application is set up for it.
std::optional<Application> defaultApplicationForType(const std::string& mimeType);

// Every application that can open the type (applications of its parent types
// included), in GIO's order with the default first.
std::vector<Application> applicationsForType(const std::string& mimeType);

// Every application that can open the file, as for its type; empty when the
// file's type cannot be told (a missing file, for one).
std::vector<Application> applicationsForFile(const std::string& path);

// The file's MIME type, by its name and, when the name does not settle it,
// its first bytes; empty when the file cannot be looked at.
std::string fileType(const std::string& path);

// Whether the MIME database on this system defines the type (aliases do not
// count).
bool mimeTypeKnown(const std::string& mimeType);

// Makes the application the user's default for the type; false when it is
// not installed or mimeapps.list could not be written.
bool setDefaultApplicationForType(const std::string& desktopId, const std::string& mimeType);

// Forgets every choice the user made for the type (default, added and
// removed applications), leaving it to the system's order.
void resetTypeAssociations(const std::string& mimeType);

// Takes the application off the type for this user (mimeapps.list's
// "Removed Associations"): it is then neither the default nor offered for
// the type, even though its desktop entry declares it. Setting it as the
// default again undoes this.
bool removeApplicationForType(const std::string& desktopId, const std::string& mimeType);

// Starts the application with the file and does not wait for it. A launch
// context of the default display, when there is one, lets the application
// come to the front. False when the application is not installed or could
// not be started.
bool launchApplication(const std::string& desktopId, const std::string& path);

}  // namespace glifora::platform
