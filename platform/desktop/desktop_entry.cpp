/*
 * Installs a program's desktop entry, MIME description and icon in the user's data folder, then
 * refreshes the desktop's caches. The entry template is read and filled in memory first, the XML
 * and SVG are copied next, the entry itself is written last, and the cache tools run once all
 * three writes have succeeded. Nothing is rolled back: an early return leaves the files written
 * before it in place.
 */
#include "platform/desktop/desktop_entry.hpp"

#include <glib.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/places.hpp"
#include "platform/regular_file.hpp"

namespace glifora::platform {
namespace fs = std::filesystem;

namespace {

// Nothing means that the file could not be opened; an empty file gives an empty string, which the
// callers take as content.
std::optional<std::string> readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Written atomically, so that the desktop never reads half a file.
bool writeWhole(const fs::path& path, const std::string& text) {
  std::error_code ec;
  // The error code is dropped here: the result is that of the write alone.
  fs::create_directories(path.parent_path(), ec);
  return writeFileAtomically(path.string(), text);
}

void runQuietly(const char* tool, const fs::path& folder) {
  g_autofree char* found = g_find_program_in_path(tool);
  if (!found) return;
  std::string dir = folder.string();
  const char* argv[] = {found, dir.c_str(), nullptr};
  // Waits for the tool to end, so the two refreshes in registerDesktopEntry run one after the
  // other; its exit status is not collected.
  g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr,
               GSpawnFlags(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
               nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

std::string execArgument(const std::string& program) {
  std::string a = program;
  if (a.find_first_of(" \t\n\"'\\<>~|&;$*?#()`=%") != std::string::npos) {
    std::string q = "\"";
    for (char c : a) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
      q += c;
    }
    a = q + "\"";
  }
  // This pass must follow the quoting, so that it also doubles the backslashes added there: $
  // becomes \$ and then \\$, and a single backslash ends up as four.
  std::string out;
  for (char c : a) {
    if (c == '%') out += "%%";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

std::optional<std::string> registerDesktopEntry(const fs::path& templates, const std::string& id,
                                                const std::string& program) {
  const fs::path data = dataHome();
  const fs::path source = templates / (id + ".desktop");
  std::optional<std::string> entry = readWhole(source);
  if (!entry) return source.string();
  const std::string mark = "@GLIFORA_PROGRAM@";
  for (std::size_t at; (at = entry->find(mark)) != std::string::npos;) {
    entry->replace(at, mark.size(), execArgument(program));
  }
  struct Copy {
    fs::path from;
    fs::path to;
  };
  const Copy copies[] = {
      {templates / (id + ".xml"), data / "mime" / "packages" / (id + ".xml")},
      {templates / (id + ".svg"), data / "icons" / "hicolor" / "scalable" / "apps" / (id + ".svg")},
  };
  for (const Copy& c : copies) {
    std::optional<std::string> text = readWhole(c.from);
    if (!text) return c.from.string();
    if (!writeWhole(c.to, *text)) return c.to.string();
  }
  const fs::path entryPath = data / "applications" / (id + ".desktop");
  if (!writeWhole(entryPath, *entry)) return entryPath.string();
  runQuietly("update-mime-database", data / "mime");
  runQuietly("update-desktop-database", data / "applications");
  return std::nullopt;
}

}  // namespace glifora::platform
