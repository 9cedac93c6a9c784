/*
 * Reads the locale variables of the environment afresh on each call and turns them into hyphenated
 * language tags and a region.
 */
#include "platform/desktop/user_language.hpp"

#include <cstdlib>
#include <string_view>

namespace glifora::platform {

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The locale that decides message language.
std::string messagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // An empty variable counts as unset, but LC_ALL=C still wins over LANG and then yields no
    // language.
    if (std::string v = env(name); !v.empty()) return v;
  }
  return "";
}

// "tr_TR.UTF-8@euro" → "tr-TR"; "" for C and POSIX.
std::string normalise(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return "";
  std::string result(locale);
  for (char& c : result) {
    if (c == '_') c = '-';
  }
  return result;
}

}  // namespace

std::vector<std::string> preferredLanguages() {
  std::vector<std::string> result;
  std::string list = env("LANGUAGE");
  std::string_view rest = list;
  while (!rest.empty()) {
    auto colon = rest.find(':');
    if (std::string l = normalise(rest.substr(0, colon)); !l.empty()) result.push_back(l);
    // The last entry has no colon; without this exit npos + 1 would wrap to 0 and the loop would
    // never end.
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  // Added even when LANGUAGE already named it, so the list can hold duplicates.
  if (std::string l = normalise(messagesLocale()); !l.empty()) result.push_back(l);
  return result;
}

// LANGUAGE plays no part here: with LANGUAGE=de_AT and LANG=tr_TR the region is "TR".
std::string userRegion() {
  std::string l = normalise(messagesLocale());
  auto dash = l.find('-');
  return dash == std::string::npos ? "" : l.substr(dash + 1);
}

}  // namespace glifora::platform
