// Session fonts and font queries through fontconfig.
//
// A registration is a symbolic link in the session font folder. Its name is
// derived from the real path of the target, so that the same file always
// gets the same link (a second registration finds it, a later process can
// remove it) and two files of one name get two links. The name keeps the
// file's extension and never starts with a dot, since fontconfig skips
// hidden entries.
//
// Other processes notice a change because fontconfig validates its cache of
// a folder against the folder's modification time, nanoseconds included; no
// cache needs to be rebuilt here. This process reloads its configuration
// with FcInitReinitialize, which must not overlap a query on another thread:
// every fontconfig call of this file holds one lock.
#include "platform/session_fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include "platform/font_file.hpp"
#include "platform/places.hpp"
#include "platform/regular_file.hpp"

namespace glifora::platform {
namespace fs = std::filesystem;

namespace {

template <typename T, void (*Destroy)(T*)>
struct Destroyer {
  void operator()(T* p) const { Destroy(p); }
};
template <typename T, void (*Destroy)(T*)>
using Handle = std::unique_ptr<T, Destroyer<T, Destroy>>;

using Pattern = Handle<FcPattern, FcPatternDestroy>;
using ObjectSet = Handle<FcObjectSet, FcObjectSetDestroy>;
using FontSet = Handle<FcFontSet, FcFontSetDestroy>;

// The configuration file's place among the user's fontconfig files; any
// name of the form NN-*.conf in that folder is read.
constexpr const char* kConfigFileName = "50-glifora.conf";
// Room left in a link name for the hash, the extension and the dashes.
constexpr std::size_t kMaxLinkStemBytes = 200;

std::mutex& fontconfigLock() {
  static std::mutex lock;
  return lock;
}

// FNV-1a: stable across builds and runs, unlike std::hash, because a later
// process must find the links an earlier one made.
std::uint64_t pathHash(const std::string& s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string linkName(const fs::path& real) {
  std::string stem = real.stem().string();
  stem.erase(0, stem.find_first_not_of('.'));
  if (stem.size() > kMaxLinkStemBytes) {
    std::size_t cut = kMaxLinkStemBytes;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  if (stem.empty()) stem = "font";
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(pathHash(real.string())));
  return stem + "-" + hash + real.extension().string();
}

// A name no other writer of the folder uses; dotted so fontconfig ignores it.
std::string temporaryName(const std::string& base) {
  static std::atomic<unsigned> counter{0};
  return "." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// The session folder, made when missing; empty when it cannot be.
fs::path ensureSessionFolder() {
  std::error_code ec;
  const fs::path glifora = runtimeDir() / "glifora";
  const fs::path folder = glifora / "fonts";
  fs::create_directories(runtimeDir(), ec);
  if (!fs::is_directory(glifora, ec)) {
    fs::create_directory(glifora, ec);
    fs::permissions(glifora, fs::perms::owner_all, ec);
  }
  fs::create_directory(folder, ec);
  return fs::is_directory(folder, ec) ? folder : fs::path();
}

std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The user's fontconfig file naming the session folder, written when it is
// missing or names another folder. False when it cannot be written.
bool ensureConfiguration(const fs::path& folder) {
  const std::string& path = folder.string();
  // XML 1.0 cannot carry control characters, not even escaped.
  for (unsigned char c : path) {
    if (c < 0x20) return false;
  }
  const std::string content =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
      "<!-- Written by Glifora: the fonts registered for this login session. -->\n"
      "<fontconfig>\n"
      "  <dir>" +
      xmlEscaped(path) +
      "</dir>\n"
      "</fontconfig>\n";
  const fs::path confd = configHome() / "fontconfig" / "conf.d";
  const fs::path file = confd / kConfigFileName;
  {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream old;
    if (in && (old << in.rdbuf()) && old.str() == content) return true;
  }
  std::error_code ec;
  fs::create_directories(confd, ec);
  if (!fs::is_directory(confd, ec)) return false;
  return writeFileAtomically(file.string(), content);
}

void reloadLocked() { FcInitReinitialize(); }

// The real path of an existing regular file; empty otherwise.
fs::path realFile(const std::string& path) {
  std::error_code ec;
  if (path.empty()) return {};
  fs::path real = fs::canonical(path, ec);
  if (ec || !fs::is_regular_file(real, ec)) return {};
  return real;
}

bool linksTo(const fs::path& link, const fs::path& target) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(link, ec)) && fs::read_symlink(link, ec) == target &&
         !ec;
}

struct Name {
  std::string text;
  std::string lang;
};

std::vector<Name> namesOf(FcPattern* p, const char* object, const char* langObject) {
  std::vector<Name> names;
  FcChar8* s = nullptr;
  for (int i = 0; FcPatternGetString(p, object, i, &s) == FcResultMatch; ++i) {
    Name n{reinterpret_cast<const char*>(s), {}};
    if (FcPatternGetString(p, langObject, i, &s) == FcResultMatch) {
      n.lang = reinterpret_cast<const char*>(s);
    }
    names.push_back(std::move(n));
  }
  return names;
}

std::optional<std::string> stringOf(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  if (FcPatternGetString(p, object, 0, &s) != FcResultMatch) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(s));
}

// A face's family and style as a pair. fontconfig lists every name of a
// face, localized ones and the legacy family of a typographic family among
// them ("DejaVu Sans Condensed" / "Book" beside "DejaVu Sans" /
// "Condensed"), so a name is only paired with the first name of the other
// kind in its own language. The pair asked for wins when the face has it;
// else the face's first names.
SystemFace faceOf(FcPattern* p, const std::string* family = nullptr,
                  const std::string* style = nullptr) {
  SystemFace face;
  face.postScriptName = stringOf(p, FC_POSTSCRIPT_NAME);
  face.file = stringOf(p, FC_FILE);
  const std::vector<Name> families = namesOf(p, FC_FAMILY, FC_FAMILYLANG);
  const std::vector<Name> styles = namesOf(p, FC_STYLE, FC_STYLELANG);
  if (!families.empty()) face.family = families.front().text;
  if (!styles.empty()) face.style = styles.front().text;
  if (!family || !style || styles.empty()) return face;
  for (std::size_t i = 0; i < families.size(); ++i) {
    bool firstOfLanguage = true;
    for (std::size_t j = 0; j < i; ++j) {
      if (families[j].lang == families[i].lang) firstOfLanguage = false;
    }
    if (!firstOfLanguage || families[i].text != *family) continue;
    const std::string* paired = &styles.front().text;
    for (const Name& s : styles) {
      if (s.lang == families[i].lang) {
        paired = &s.text;
        break;
      }
    }
    if (*paired == *style) {
      face.family = families[i].text;
      face.style = *paired;
      break;
    }
  }
  return face;
}

}  // namespace

std::string sessionFontFolder() { return (runtimeDir() / "glifora" / "fonts").string(); }

RegisterResult registerSessionFont(const std::string& path, bool reload) {
  const fs::path real = realFile(path);
  if (real.empty()) return RegisterResult::failed;
  std::lock_guard guard(fontconfigLock());
  const fs::path folder = ensureSessionFolder();
  if (folder.empty()) return RegisterResult::failed;
  const fs::path link = folder / linkName(real);
  if (linksTo(link, real)) {
    // The configuration file may have been deleted since; put it back so
    // the registration keeps working.
    ensureConfiguration(folder);
    return RegisterResult::alreadyRegistered;
  }
  // Made under another name and moved in place, so that a scan never sees a
  // half-made link and a stale link of that name is replaced.
  const fs::path temp = folder / temporaryName(link.filename().string());
  std::error_code ec;
  fs::create_symlink(real, temp, ec);
  if (ec) return RegisterResult::failed;
  fs::rename(temp, link, ec);
  if (ec) {
    fs::remove(temp, ec);
    return RegisterResult::failed;
  }
  if (!ensureConfiguration(folder)) {
    fs::remove(link, ec);
    return RegisterResult::failed;
  }
  if (reload) reloadLocked();
  return RegisterResult::registered;
}

bool unregisterSessionFont(const std::string& path, bool reload) {
  std::error_code ec;
  // The file may be gone by now; its link is found through the path it had.
  fs::path real = fs::weakly_canonical(path, ec);
  if (ec || path.empty()) return false;
  std::lock_guard guard(fontconfigLock());
  const fs::path link = fs::path(sessionFontFolder()) / linkName(real);
  if (!linksTo(link, real) || !fs::remove(link, ec) || ec) return false;
  if (reload) reloadLocked();
  return true;
}

std::vector<std::string> registeredSessionFonts() {
  std::vector<std::string> files;
  std::lock_guard guard(fontconfigLock());
  std::error_code ec;
  for (fs::directory_iterator it(sessionFontFolder(), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().starts_with('.')) continue;  // a link being made
    if (!it->is_symlink(ec)) continue;
    fs::path target = fs::read_symlink(it->path(), ec);
    if (!ec) files.push_back(target.string());
  }
  return files;
}

void reloadFontConfiguration() {
  std::lock_guard guard(fontconfigLock());
  reloadLocked();
}

std::set<std::string> availablePostScriptNames() {
  std::set<std::string> names;
  std::set<std::pair<std::string, int>> variableFaces;  // (file, face index)
  {
    std::lock_guard guard(fontconfigLock());
    Pattern pattern(FcPatternCreate());
    ObjectSet objects(FcObjectSetBuild(FC_POSTSCRIPT_NAME, nullptr));
    if (!pattern || !objects) return names;
    FontSet fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts) return names;
    for (int i = 0; i < fonts->nfont; ++i) {
      if (auto name = stringOf(fonts->fonts[i], FC_POSTSCRIPT_NAME)) names.insert(*name);
    }
    // fontconfig lists each variable face once more as a whole, with the
    // face's own index; asking for those alone keeps this listing cheap.
    Pattern variable(FcPatternCreate());
    ObjectSet where(FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr));
    if (!variable || !where || !FcPatternAddBool(variable.get(), FC_VARIABLE, FcTrue)) return names;
    FontSet variables(FcFontList(nullptr, variable.get(), where.get()));
    for (int i = 0; variables && i < variables->nfont; ++i) {
      FcPattern* p = variables->fonts[i];
      int index = 0;
      auto file = stringOf(p, FC_FILE);
      if (file && FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch) {
        variableFaces.emplace(*file, index & 0xFFFF);
      }
    }
  }
  // fontconfig names a named instance the way FreeType does, which differs
  // from the name the instance has for us and for documents, and it leaves
  // out the instance at the default coordinates; our names for every named
  // instance of those faces join its own.
  for (const auto& [file, index] : variableFaces) {
    for (const FaceName& face : cachedFacePostScriptNames(file)) {
      if ((face.index & 0xFFFF) == index && (face.index >> 16) != 0) {
        names.insert(face.postScriptName);
      }
    }
  }
  return names;
}

std::optional<SystemFace> faceForPostScriptName(const std::string& postScriptName) {
  std::lock_guard guard(fontconfigLock());
  Pattern pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME,
                     reinterpret_cast<const FcChar8*>(postScriptName.c_str()));
  if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return std::nullopt;
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match) return std::nullopt;
  return faceOf(match.get());
}

std::vector<SystemFace> facesOfFamilyAndStyle(const std::string& family, const std::string& style) {
  std::vector<SystemFace> faces;
  if (family.empty() || style.empty()) return faces;
  std::lock_guard guard(fontconfigLock());
  Pattern pattern(FcPatternCreate());
  ObjectSet objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG,
                                     FC_POSTSCRIPT_NAME, FC_FILE, nullptr));
  if (!pattern || !objects) return faces;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FontSet fonts(FcFontList(nullptr, pattern.get(), objects.get()));
  if (!fonts) return faces;
  for (int i = 0; i < fonts->nfont; ++i) faces.push_back(faceOf(fonts->fonts[i], &family, &style));
  return faces;
}

}  // namespace glifora::platform
