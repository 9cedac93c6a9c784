// Several glifora-cli processes on one library at the same moment, and some
// of them killed half-way: afterwards the stored active set, the session
// links and what a new fc-list process sees agree, every command's change is
// there unless a later command undid it (or the command itself was killed),
// and every stored file still reads.
//
// GLIFORA_STRESS_COMMANDS sets the commands per process (default 200).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/cli/cli_runner.hpp"

namespace glifora::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

extern "C" char** environ;

constexpr int kProcesses = 4;

int commandsPerProcess() {
  const char* n = std::getenv("GLIFORA_STRESS_COMMANDS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 200;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The variables that put glifora-cli (and fc-list) into the test's home.
std::vector<std::string> homeVariables(const fs::path& root) {
  return {"HOME=" + (root / "home").string(), "XDG_DATA_HOME=" + (root / "data").string(),
          "XDG_CONFIG_HOME=" + (root / "config").string(),
          "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
          "XDG_CACHE_HOME=" + (root / "cache").string(), "GLIFORA_LOCK_STATS=1"};
}

// Starts glifora-cli without waiting, its output in files named after `tag`
// (so that runs of different tags may go at once); -1 when it cannot start.
pid_t startCli(const fs::path& root, const std::vector<std::string>& arguments,
               const std::string& tag) {
  std::vector<std::string> env = homeVariables(root);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (!variable.starts_with("HOME=") && !variable.starts_with("XDG_") &&
        !variable.starts_with("FONTAG_")) {
      env.push_back(variable);
    }
  }
  std::vector<std::string> argv = {GLIFORA_CLI};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  std::vector<char*> argvPointers = pointers(argv), envPointers = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (root / (tag + ".out")).c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (root / (tag + ".err")).c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, argvPointers[0], &actions, nullptr, argvPointers.data(),
                  envPointers.data()) != 0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for a run of `startCli`; status -1 when it did not exit normally.
CliResult finishCli(const fs::path& root, pid_t pid, const std::string& tag) {
  CliResult result;
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) break;
  }
  result.status = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = readFile(root / (tag + ".err"));
  return result;
}

// One command as it ran: what it asked for, when, and whether it finished.
struct CommandRun {
  std::vector<std::string> arguments;
  Clock::time_point started, ended;
  bool finished = false;  // exited normally with status 0
  bool killed = false;
};

struct Figures {
  std::atomic<int> commands{0}, changes{0}, conflicts{0}, killed{0};
  std::atomic<long long> waitedMicroseconds{0};
};

class CliSharing : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = home_.root() / "Fonts";
    fs::create_directories(library_);
    for (const char* name : {"tam.ttf", "eksik-gi.ttf", "kubik.otf", "adlar.ttf", "bosluklu.ttf",
                             "Deneme Yazı.otf"}) {
      fs::copy_file(fs::path(GLIFORA_TESTDATA) / "fonts" / name, library_ / name);
    }
    ASSERT_EQ(home_.run({"folders", "add", library_.string()}).status, 0);
    ASSERT_EQ(home_.run({"scan"}).status, 0);
    // The faces that activate together without a clash are the ones used.
    std::vector<std::string> all;
    for (const json& face : json::parse(home_.run({"list", "--json"}).out)) {
      all.push_back(std::to_string(face["id"].get<long long>()));
    }
    std::vector<std::string> activate = {"activate", "--json"};
    activate.insert(activate.end(), all.begin(), all.end());
    const CliResult activated = home_.run(activate);
    const json result = json::parse(activated.out);
    for (const json& id : result["acilan"]) {
      faces_.push_back(std::to_string(id.get<long long>()));
    }
    ASSERT_GE(faces_.size(), 4u) << activated.out << activated.err;
    ASSERT_EQ(home_.run({"deactivate", "--all"}).status, 0);
    facesBefore_ = json::parse(readFile(home_.supportFolder() / "dizin.json")).size();
  }

  // Runs `kProcesses` workers of random commands at once; with `killEvery`
  // a killer sends SIGKILL to a running command that often.
  std::vector<std::vector<CommandRun>> stress(std::chrono::milliseconds killEvery) {
    const int n = commandsPerProcess();
    std::vector<std::vector<CommandRun>> runs(kProcesses);
    std::vector<std::atomic<pid_t>> running(kProcesses);
    std::atomic<bool> done{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < kProcesses; ++w) {
      workers.emplace_back([&, w] {
        std::mt19937 random(1234 + w);
        const std::string tag = "w" + std::to_string(w);
        for (int i = 0; i < n; ++i) {
          CommandRun run;
          run.arguments = randomCommand(random, w, i);
          run.started = Clock::now();
          const pid_t pid = startCli(home_.root(), run.arguments, tag);
          running[w] = pid;
          const CliResult result = finishCli(home_.root(), pid, tag);
          running[w] = 0;
          run.ended = Clock::now();
          run.finished = result.status == 0;
          run.killed = result.status == -1;
          ++figures_.commands;
          figures_.killed += run.killed;
          readLockFigures(result.err);
          runs[w].push_back(std::move(run));
        }
      });
    }
    std::thread killer;
    if (killEvery.count() > 0) {
      killer = std::thread([&] {
        std::mt19937 random(99);
        while (!done) {
          std::this_thread::sleep_for(killEvery);
          const pid_t pid = running[random() % kProcesses];
          if (pid > 0) ::kill(pid, SIGKILL);
        }
      });
    }
    for (auto& t : workers) t.join();
    done = true;
    if (killer.joinable()) killer.join();
    return runs;
  }

  std::vector<std::string> randomCommand(std::mt19937& random, int worker, int i) {
    const std::string& face = faces_[random() % faces_.size()];
    const std::string me = "w" + std::to_string(worker);
    switch (random() % 10) {
      case 0: case 1: case 2: return {"activate", face};
      case 3: case 4: return {"deactivate", face};
      case 5: return random() % 4 ? std::vector<std::string>{"scan"}
                                  : std::vector<std::string>{"deactivate", "--all"};
      case 6: return {"star", me + "-" + std::to_string(i)};
      case 7: return {"unstar", me + "-" + std::to_string(i - 1)};
      case 8: return {"collection", "add", me, "F" + std::to_string(i)};
      default: return {"collection", "add", "shared", me + "-F" + std::to_string(i)};
    }
  }

  void readLockFigures(const std::string& err) {
    static const std::regex line(R"(lock: (\d+) changes, (\d+) found another process's change, waited ([0-9.]+) ms)");
    std::smatch m;
    if (!std::regex_search(err, m, line)) return;
    figures_.changes += std::stoi(m[1]);
    figures_.conflicts += std::stoi(m[2]);
    figures_.waitedMicroseconds += static_cast<long long>(std::stod(m[3]) * 1000);
  }

  // The stored files read, and what the runs say they must hold.
  void checkAgreement(const std::vector<std::vector<CommandRun>>& runs) {
    // No stored file is damaged, no face was lost.
    const json active = json::parse(readFile(home_.supportFolder() / "etkin.json"));
    const json settings = json::parse(readFile(home_.supportFolder() / "ayarlar.json"));
    const json index = json::parse(readFile(home_.supportFolder() / "dizin.json"));
    EXPECT_EQ(index.size(), facesBefore_);
    for (const json& face : index) EXPECT_FALSE(face.contains("silindi")) << face.dump();

    // Stored set = session links = a new fc-list's view.
    std::set<std::string> storedFiles;
    for (const auto& [id, entry] : active.items()) {
      storedFiles.insert(fs::canonical(entry["yol"].get<std::string>()).string());
    }
    std::set<std::string> links;
    for (const auto& link : fs::directory_iterator(home_.root() / "runtime" / "glifora" / "fonts")) {
      if (!link.path().filename().string().starts_with(".")) {
        links.insert(fs::read_symlink(link.path()).string());
      }
    }
    EXPECT_EQ(links, storedFiles);
    EXPECT_EQ(fontconfigFiles(), storedFiles);

    // Each face is in the state that one of its last commands left it in:
    // a command counts as last unless a finished one on that face started
    // after it ended. A killed command may or may not have taken effect, so
    // it never hides the commands before it; the one that took effect last
    // is always among the last.
    for (const std::string& face : faces_) {
      struct Touch { const CommandRun* run; bool on; };
      std::vector<Touch> touches;
      for (const auto& worker : runs) {
        for (const CommandRun& r : worker) {
          const auto& a = r.arguments;
          if (a[0] == "activate" && a[1] == face) touches.push_back({&r, true});
          if (a[0] == "deactivate" && (a[1] == face || a[1] == "--all")) touches.push_back({&r, false});
        }
      }
      const bool on = active.contains(face);
      bool explained = touches.empty() && !on;
      for (const Touch& t : touches) {
        const bool last = std::none_of(touches.begin(), touches.end(), [&](const Touch& o) {
          return o.run->started > t.run->ended && o.run->finished;
        });
        if (last && t.on == on && (t.run->finished || t.run->killed)) explained = true;
      }
      EXPECT_TRUE(explained) << "face " << face << (on ? " on" : " off");
    }

    // Stars and collections: every finished addition is there unless the
    // same worker removed it later (a killed removal may have).
    std::set<std::string> stars;
    for (const json& s : settings["yildiz"]) stars.insert(s);
    std::map<std::string, std::set<std::string>> collections;
    for (const json& c : settings["koleksiyonlar"]) {
      for (const json& f : c["aileler"]) collections[c["ad"]].insert(f);
    }
    for (const auto& worker : runs) {
      std::set<std::string> unstarred;
      for (const CommandRun& r : worker) {
        if (r.arguments[0] == "unstar" && (r.finished || r.killed)) {
          unstarred.insert(r.arguments[1]);
        }
      }
      for (const CommandRun& r : worker) {
        if (!r.finished) continue;
        const auto& a = r.arguments;
        if (a[0] == "star" && !unstarred.count(a[1])) {
          EXPECT_TRUE(stars.count(a[1])) << a[1];
        }
        if (a[0] == "collection") {
          EXPECT_TRUE(collections[a[2]].count(a[3])) << a[2] << ' ' << a[3];
        }
      }
    }
  }

  // Library files a new fc-list process sees through the session folder.
  std::set<std::string> fontconfigFiles() const {
    std::string command = "env";
    for (const std::string& variable : homeVariables(home_.root())) command += " '" + variable + "'";
    command += " fc-list -f '%{file}\\n' 2>/dev/null";
    std::set<std::string> files;
    const std::string session = (home_.root() / "runtime" / "glifora" / "fonts").string();
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char line[4096];
      while (std::fgets(line, sizeof line, pipe)) {
        std::string file(line);
        if (!file.empty() && file.back() == '\n') file.pop_back();
        if (file.starts_with(session)) files.insert(fs::canonical(file).string());
      }
      ::pclose(pipe);
    }
    return files;
  }

  void report(const char* phase, Clock::duration took) {
    const double seconds = std::chrono::duration<double>(took).count();
    std::printf("%s: %d commands in %.1f s, %d killed, %d changes, %d found another process's "
                "change, %.1f ms waiting for the lock in all\n",
                phase, figures_.commands.load(), seconds, figures_.killed.load(),
                figures_.changes.load(), figures_.conflicts.load(),
                figures_.waitedMicroseconds.load() / 1000.0);
  }

  CliHome home_;
  fs::path library_;
  std::vector<std::string> faces_;
  std::size_t facesBefore_ = 0;
  Figures figures_;
};

TEST_F(CliSharing, ConcurrentCommandsLoseNothing) {
  const auto start = Clock::now();
  const auto runs = stress(std::chrono::milliseconds(0));
  report("concurrent", Clock::now() - start);
  for (const auto& worker : runs) {
    for (const CommandRun& r : worker) EXPECT_TRUE(r.finished) << r.arguments[0];
  }
  EXPECT_GT(figures_.conflicts.load(), 0);  // the processes did meet
  checkAgreement(runs);
}

TEST_F(CliSharing, KilledCommandsLoseOnlyTheirOwnChange) {
  const auto start = Clock::now();
  const auto runs = stress(std::chrono::milliseconds(150));
  report("with kill -9", Clock::now() - start);
  EXPECT_GT(figures_.killed.load(), 0);

  // Nobody holds the lock once every process is gone.
  const int fd = ::open((home_.supportFolder() / "kilit").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);

  // A killed process may have left links and set apart; the next change
  // mends them.
  ASSERT_EQ(home_.run({"star", "after"}).status, 0);
  ASSERT_EQ(home_.run({"deactivate", faces_.front()}).status, 0);
  // Nor are the temporaries of writes that a kill cut short left behind.
  for (const auto& entry : fs::directory_iterator(home_.supportFolder())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".glifora-")) << entry.path();
  }
  std::vector<std::vector<CommandRun>> all = runs;
  CommandRun last;
  last.arguments = {"deactivate", faces_.front()};
  last.started = last.ended = Clock::now();
  last.finished = true;
  all.push_back({last});
  checkAgreement(all);
}

}  // namespace
}  // namespace glifora::e2e
