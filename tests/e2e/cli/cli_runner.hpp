// Runs the built glifora-cli as a user would, under a home of its own: a
// temporary folder holding HOME and the XDG folders, removed at the end, so
// the tests never see or touch the real user's library.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace glifora::e2e {

struct CliResult {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

class CliHome {
 public:
  CliHome();
  ~CliHome();
  CliHome(const CliHome&) = delete;
  CliHome& operator=(const CliHome&) = delete;

  // Scratch space beside the home for font folders and files.
  const std::filesystem::path& root() const { return root_; }
  // Where the library keeps its files under this home.
  std::filesystem::path supportFolder() const;

  // Runs glifora-cli with the arguments, stdin empty, stdout and stderr
  // captured, in `cwd` when given.
  CliResult run(const std::vector<std::string>& arguments,
                const std::filesystem::path& cwd = {}) const;
  // The same with stderr on a pseudo-terminal; `err` is what it showed.
  CliResult runWithTerminal(const std::vector<std::string>& arguments) const;

 private:
  std::vector<std::string> environment() const;

  std::filesystem::path root_;
};

// The file of an installed font, found through fontconfig; "" when the
// match is not the file named (the font is not installed) or fc-match fails.
std::string installedFont(const std::string& pattern, const std::string& fileName);

std::vector<std::string> splitLines(const std::string& text);

}  // namespace glifora::e2e
