// Registering the program with the user's desktop, as an install does: its
// desktop entry, the MIME types it adds and its icon under $XDG_DATA_HOME,
// and the desktop's caches refreshed. A program run from its build tree is
// otherwise unknown to the desktop, which then refuses to make it the opener
// of any type.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace glifora::platform {

// Copies `templates`/ID.desktop (its @GLIFORA_PROGRAM@ replaced by `program`
// as one Exec argument), ID.xml and ID.svg to their freedesktop places and
// runs update-mime-database and update-desktop-database on them when they
// are installed. GIO notices the new entry a moment later (it watches the
// folders). Nothing on success; otherwise the path that could not be read
// or written.
std::optional<std::string> registerDesktopEntry(const std::filesystem::path& templates,
                                                const std::string& id, const std::string& program);

// The program as one argument of a desktop entry's Exec line: quoted when it
// holds a reserved character (with " ` $ \ escaped), % doubled, and escaped
// once more as a desktop-entry string.
std::string execArgument(const std::string& program);

}  // namespace glifora::platform
