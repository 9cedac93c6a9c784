/*
 * Starts the command-line program as a child process and collects its exit status and what it
 * wrote. A CliHome makes a temporary folder, builds an environment whose HOME and XDG variables
 * point into it, and passes both to spawnAndWait, the one place where the child is started and
 * awaited. Standard output goes to a file in that folder and is read after the child has ended;
 * standard error goes to a second file or, for output meant for a terminal, to a pseudo-terminal.
 * The runs of one home share these files, so they must follow one another, not overlap.
 */
#include "tests/e2e/cli/cli_runner.hpp"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

// POSIX leaves this declaration to the program. It is the live environment of the test process, so
// it includes what fixtures set with setenv before a run.
extern char** environ;

namespace glifora::e2e {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The array form that posix_spawn expects, closed by a null pointer. The pointers lead into the
// strings, so the vector passed in must outlive the result and stay unchanged meanwhile.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// Spawns the program with the file actions and returns its exit status.
int spawnAndWait(const std::vector<std::string>& arguments, std::vector<std::string> environment,
                 posix_spawn_file_actions_t& actions) {
  // By convention the first argument is the program itself; the caller's arguments follow it.
  std::vector<std::string> argv = {GLIFORA_CLI};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> argvPointers = pointers(argv);
  std::vector<char*> envPointers = pointers(environment);
  pid_t pid = 0;
  // posix_spawn returns an error number instead of setting errno. When it fails there is no child
  // to wait for.
  if (posix_spawn(&pid, argvPointers[0], &actions, nullptr, argvPointers.data(),
                  envPointers.data()) != 0) {
    return -1;
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR means trying again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A child ended by a signal has no exit status and gives -1, which no normal exit can produce.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

CliHome::CliHome() {
  std::string pattern = (fs::temp_directory_path() / "glifora-cli-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in place, so the pattern is the real path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  for (const char* folder : {"home", "data", "config", "runtime"}) {
    fs::create_directory(root_ / folder);
  }
  // The XDG rules ask for a runtime folder that its owner alone can access.
  fs::permissions(root_ / "runtime", fs::perms::owner_all);
}

// Gives the owner access to the root again first, since a test may have taken it away and the
// removal would then fail. The error_code forms keep the destructor from throwing.
CliHome::~CliHome() {
  std::error_code ignored;
  fs::permissions(root_, fs::perms::owner_all, ignored);
  fs::remove_all(root_, ignored);
}

// Depends on the data folder that environment() hands over as XDG_DATA_HOME; the two have to
// change together.
fs::path CliHome::supportFolder() const { return root_ / "data" / "com.ardenmoor.glifora"; }

std::vector<std::string> CliHome::environment() const {
  const std::string ours[] = {
      "HOME=" + (root_ / "home").string(),
      "XDG_DATA_HOME=" + (root_ / "data").string(),
      "XDG_CONFIG_HOME=" + (root_ / "config").string(),
      "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
      "XDG_CACHE_HOME=" + (root_ / "cache").string(),
  };
  std::vector<std::string> result(std::begin(ours), std::end(ours));
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view variable = *entry;
    bool replaced = false;
    for (const std::string& own : ours) {
      // Compares up to and including the "=": for "HOME=/tmp/x" the prefix is "HOME=", so an
      // inherited HOME is dropped while a variable such as HOMEPAGE stays.
      replaced |= variable.starts_with(own.substr(0, own.find('=') + 1));
    }
    // The embedding's own settings would point the runs outside the home.
    replaced |= variable.starts_with("FONTAG_");
    // The GLIFORA_ variables that fixtures set pass through here to the program.
    if (!replaced) result.emplace_back(variable);
  }
  return result;
}

// Files take the output instead of pipes, so the child cannot stall on a full pipe while the test
// waits for it. O_TRUNC clears what an earlier run left.
CliResult CliHome::run(const std::vector<std::string>& arguments, const fs::path& cwd) const {
  const fs::path outPath = root_ / "stdout.txt";
  const fs::path errPath = root_ / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // Changes the folder in the child alone; the test process stays where it is.
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  CliResult result;
  result.status = spawnAndWait(arguments, environment(), actions);
  posix_spawn_file_actions_destroy(&actions);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

CliResult CliHome::runWithTerminal(const std::vector<std::string>& arguments) const {
  int master = -1;
  int terminal = -1;
  CliResult result;
  // Without a pseudo-terminal the default result goes back, whose status is -1.
  if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0) return result;
  const fs::path outPath = root_ / "stdout.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_adddup2(&actions, terminal, 2);
  posix_spawn_file_actions_addclose(&actions, master);
  result.status = spawnAndWait(arguments, environment(), actions);
  posix_spawn_file_actions_destroy(&actions);
  result.out = readFile(outPath);
  // Our end of the terminal stays open, so what the program wrote is still
  // buffered; read it without waiting for more.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  char buffer[4096];
  // With the descriptor non-blocking, read returns -1 once the buffer is empty, which ends the
  // loop.
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) result.err.append(buffer, n);
  close(terminal);
  close(master);
  return result;
}

// fc-match answers with the nearest font when the wanted one is absent, so the file name has to be
// compared as well. The pattern stands in single quotes in a shell command and must not contain
// one.
std::string installedFont(const std::string& pattern, const std::string& fileName) {
  const std::string command = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string file;
  char buffer[512];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) file.append(buffer, n);
  pclose(pipe);
  return fs::path(file).filename() == fileName ? file : std::string();
}

// A final newline does not add an empty line: "a\nb\n" gives two lines and "" gives none. Empty
// lines in between are kept.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace glifora::e2e
