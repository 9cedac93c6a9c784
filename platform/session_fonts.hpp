// Fonts for the login session through fontconfig.
//
// Registering a file puts a symbolic link to it into the session font folder
// ($XDG_RUNTIME_DIR/glifora/fonts), which a configuration file of ours in the
// user's fontconfig folder includes. The system empties XDG_RUNTIME_DIR at
// logout, so registrations end with the session. New processes see a change
// at once (fontconfig rescans a folder whose modification time changed); this
// process reloads its own fontconfig configuration after each change.
//
// The queries ask fontconfig as it stands after our last change. Everything
// here may be called from any thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace glifora::platform {

enum class RegisterResult {
  registered,
  alreadyRegistered,  // a link to this very file is there already
  failed,
};

// Links the file into the session font folder (made, with the configuration
// file, when missing). With `reload` false this process's fontconfig is not
// reloaded: a caller changing many files reloads once when done, since every
// reload rereads the whole folder.
RegisterResult registerSessionFont(const std::string& path, bool reload = true);
// Removes the link to the file; false when there was none or it could not go.
bool unregisterSessionFont(const std::string& path, bool reload = true);
// The files registered now (where their links point, real paths), including
// files that have gone since.
std::vector<std::string> registeredSessionFonts();
// The session font folder.
std::string sessionFontFolder();

// Reloads this process's fontconfig configuration; call after files appear
// in or vanish from a font folder (the user font folder included).
void reloadFontConfiguration();

// Every PostScript name fontconfig knows, and the names of the named
// instances of the variable fonts it knows as FontFace gives them (which
// fontconfig, following FreeType, may spell otherwise or leave out).
std::set<std::string> availablePostScriptNames();

struct SystemFace {
  std::optional<std::string> family;
  std::optional<std::string> style;
  std::optional<std::string> postScriptName;
  std::optional<std::string> file;
};

// The face fontconfig picks for a PostScript name (it may pick another face
// when it has none of that name); nothing when it picks none at all.
std::optional<SystemFace> faceForPostScriptName(const std::string& postScriptName);
// The faces whose family and style are exactly these (any of a face's
// family and style names, as fontconfig lists them).
std::vector<SystemFace> facesOfFamilyAndStyle(const std::string& family, const std::string& style);

}  // namespace glifora::platform
