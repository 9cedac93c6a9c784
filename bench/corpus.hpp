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

}  // namespace glifora::bench
