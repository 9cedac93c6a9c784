/*
 * Locates the font corpus on disk and turns it into lists the benchmarks can run over. findCorpus
 * checks the path that corpusFolder works out, and its result is what callers pass on to fontFiles
 * or googleFamilies. Neither listing throws on a missing folder or manifest; both come back empty.
 */
#include "bench/corpus.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "library/kutuphane.hpp"
#include "platform/places.hpp"

namespace glifora::bench {
namespace fs = std::filesystem;

fs::path corpusFolder() {
  if (const char* v = std::getenv("GLIFORA_FONT_CORPUS"); v && *v) return fs::path(v);
  fs::path cache;
  // A relative XDG_CACHE_HOME is ignored, as if unset.
  if (const char* v = std::getenv("XDG_CACHE_HOME"); v && v[0] == '/') {
    cache = v;
  } else {
    cache = platform::homeDir() / ".cache";
  }
  return cache / "glifora" / "font-corpus";
}

std::optional<fs::path> findCorpus(std::string_view program) {
  fs::path folder = corpusFolder();
  std::error_code ec;
  if (fs::is_directory(folder / "google", ec) || fs::is_directory(folder / "debian", ec)) {
    return folder;
  }
  std::fprintf(stderr,
               "%.*s: no font corpus at %s\n"
               "  install it with scripts/test-fonts, or point GLIFORA_FONT_CORPUS at one\n",
               static_cast<int>(program.size()), program.data(), folder.c_str());
  return std::nullopt;
}

std::vector<std::string> fontFiles(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    // Skipping a hidden folder's own entry is not enough: the iterator would still descend into it
    // unless recursion is switched off.
    if (p.filename().string().starts_with(".")) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    std::string ext = p.extension().string();
    // A name ending in a bare dot has the extension "." and is dropped; "A.TTF" goes on as "ttf".
    if (ext.size() < 2) continue;
    ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (UZANTILAR.contains(ext) && !it->is_directory(ec)) files.push_back(p.string());
  }
  // Directory order is unspecified. Sorting makes a cut to the first N files repeatable and lets
  // callers use binary_search.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<Family> googleFamilies(const fs::path& corpus) {
  std::ifstream in(corpus / "corpus.json");
  // With exceptions off, bad JSON yields a discarded value, which fails the array check below.
  const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  std::vector<Family> families;
  if (!list.is_array()) return families;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    Family f{entry.value("slug", ""), entry.value("family", ""), entry.value("category", ""), {}};
    for (const auto& file : entry.value("files", nlohmann::json::array())) {
      if (file.is_string()) f.files.push_back(corpus / file.get<std::string>());
    }
    if (!f.files.empty()) families.push_back(std::move(f));
  }
  return families;
}

}  // namespace glifora::bench
