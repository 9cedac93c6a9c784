// Where the benchmark font corpus lives (scripts/test-fonts installs it) and
// which of its files the library would read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glifora::bench {

// GLIFORA_FONT_CORPUS, else $XDG_CACHE_HOME (or ~/.cache)/glifora/font-corpus.
std::filesystem::path corpusFolder();

// The corpus folder when it holds a corpus; otherwise says so on stderr,
// naming `program`, and gives nothing.
std::optional<std::filesystem::path> findCorpus(std::string_view program);

// Files under `folder` with an extension the library reads, links to files
// included, hidden items skipped, in path order.
std::vector<std::string> fontFiles(const std::filesystem::path& folder);

// A Google Fonts family of the corpus: its slug, its name, its category and
// its files.
struct Family {
  std::string slug, name, category;
  std::vector<std::filesystem::path> files;
};
// The Google families listed in the corpus's corpus.json, in its order;
// empty when it cannot be read.
std::vector<Family> googleFamilies(const std::filesystem::path& corpus);

}  // namespace glifora::bench
