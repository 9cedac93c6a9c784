#include "platform/session_fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/places.hpp"

namespace glifora::platform {
namespace {
namespace fs = std::filesystem;

const fs::path kFonts = fs::path(GLIFORA_TESTDATA) / "fonts";
constexpr const char* kTam = "GliforaTam-Regular";
constexpr const char* kYazi = "GliforaYazi-Regular";
constexpr const char* kXdgVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                         "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"};

// Lines "PostScript name<TAB>file" of a new fc-list process, which inherits
// this process's environment.
std::string fcList() {
  std::string out;
  if (FILE* p = ::popen("fc-list -f '%{postscriptname}\\t%{file}\\n' 2>/dev/null", "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

bool listed(const std::string& list, const std::string& postScriptName, const fs::path& file) {
  return list.find(postScriptName + "\t" + file.string() + "\n") != std::string::npos;
}

int entriesIn(const fs::path& folder) {
  std::error_code ec;
  int n = 0;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    ++n;
  }
  return n;
}

// A fresh home per test with every XDG folder inside it; the runtime folder's
// name needs escaping in the configuration file.
class SessionFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glifora-session-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    for (const char* name : kXdgVariables) {
      if (const char* old = std::getenv(name)) saved_[name] = old;
    }
    const fs::path runtime = home_ / "run & <ç>";
    fs::create_directories(runtime);
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  void TearDown() override {
    const std::string folder = sessionFontFolder();
    for (const char* name : kXdgVariables) {
      if (saved_.count(name)) {
        ::setenv(name, saved_[name].c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
    // Run as root, fontconfig keeps its cache of the session folder in the
    // system's cache folder, where nothing would ever remove it.
    FcDirCacheUnlink(reinterpret_cast<const FcChar8*>(folder.c_str()), nullptr);
    std::error_code ec;
    fs::remove_all(home_, ec);
    reloadFontConfiguration();
  }

  fs::path linkFor(const std::string& postScriptName) {
    for (const auto& entry : fs::directory_iterator(sessionFontFolder())) {
      if (listed(fcList(), postScriptName, entry.path())) return entry.path();
    }
    return {};
  }

  fs::path home_;
  std::map<std::string, std::string> saved_;
};

TEST_F(SessionFonts, RegistrationIsSeenAtOnceByNewProcessesAndThisOne) {
  ASSERT_EQ(registerSessionFont((kFonts / "tam.ttf").string()), RegisterResult::registered);
  const fs::path tamLink = linkFor(kTam);
  ASSERT_FALSE(tamLink.empty());
  EXPECT_EQ(tamLink.extension(), ".ttf");
  EXPECT_TRUE(availablePostScriptNames().count(kTam));
  EXPECT_EQ(registerSessionFont((kFonts / "tam.ttf").string()), RegisterResult::alreadyRegistered);

  // fc-list above cached the folder; a change within the same second must
  // still make that cache stale.
  ASSERT_EQ(registerSessionFont((kFonts / "yazi.ttf").string()), RegisterResult::registered);
  EXPECT_FALSE(linkFor(kYazi).empty());
  EXPECT_TRUE(availablePostScriptNames().count(kYazi));

  EXPECT_TRUE(unregisterSessionFont((kFonts / "tam.ttf").string()));
  EXPECT_FALSE(listed(fcList(), kTam, tamLink));
  EXPECT_FALSE(availablePostScriptNames().count(kTam));
  EXPECT_TRUE(availablePostScriptNames().count(kYazi));
  EXPECT_FALSE(unregisterSessionFont((kFonts / "tam.ttf").string()));
}

// fontconfig names the named instances of the fixture "Glifora-Degisken"
// (FreeType has no name for them) and leaves out the one at the default
// coordinates; the library knows them by their own names.
TEST_F(SessionFonts, NamedInstancesAreAvailableUnderTheirOwnNames) {
  const std::vector<std::string> instances = {"GliforaDegisken-Light", "GliforaDegisken-Regular",
                                              "GliforaDegisken-Bold"};
  ASSERT_EQ(registerSessionFont((kFonts / "degisken.ttf").string()), RegisterResult::registered);
  std::set<std::string> names = availablePostScriptNames();
  for (const std::string& name : instances) EXPECT_TRUE(names.count(name)) << name;
  EXPECT_TRUE(unregisterSessionFont((kFonts / "degisken.ttf").string()));
  names = availablePostScriptNames();
  for (const std::string& name : instances) EXPECT_FALSE(names.count(name)) << name;
}

TEST_F(SessionFonts, FilesOfOneNameInDifferentFoldersBothRegister) {
  const fs::path first = home_ / "bir klasör" / "Yazı Ç.ttf";
  const fs::path second = home_ / "iki" / "Yazı Ç.ttf";
  for (const fs::path& copy : {first, second}) {
    fs::create_directories(copy.parent_path());
    fs::copy_file(kFonts / "tam.ttf", copy);
    EXPECT_EQ(registerSessionFont(copy.string()), RegisterResult::registered);
  }
  EXPECT_EQ(entriesIn(sessionFontFolder()), 2);
  const std::string list = fcList();
  for (const auto& entry : fs::directory_iterator(sessionFontFolder())) {
    EXPECT_TRUE(listed(list, kTam, entry.path())) << entry.path();
  }
  // A link stays findable after its file is gone.
  fs::remove(first);
  EXPECT_TRUE(unregisterSessionFont(first.string()));
  EXPECT_EQ(entriesIn(sessionFontFolder()), 1);
}

TEST_F(SessionFonts, BadInputFailsWithoutLeavingLinks) {
  for (const std::string& path : {std::string(), (kFonts / "yok.ttf").string(), kFonts.string()}) {
    EXPECT_EQ(registerSessionFont(path), RegisterResult::failed) << path;
    EXPECT_FALSE(unregisterSessionFont(path)) << path;
  }
  const std::string tam = (kFonts / "tam.ttf").string();

  // Session folder taken by a file.
  fs::create_directories(fs::path(sessionFontFolder()).parent_path());
  std::ofstream(sessionFontFolder()) << "x";
  EXPECT_EQ(registerSessionFont(tam), RegisterResult::failed);
  fs::remove(sessionFontFolder());

  // No configuration folder can be made.
  fs::create_directories(configHome());
  std::ofstream(configHome() / "fontconfig") << "x";
  EXPECT_EQ(registerSessionFont(tam), RegisterResult::failed);
  EXPECT_EQ(entriesIn(sessionFontFolder()), 0);
  fs::remove(configHome() / "fontconfig");
  EXPECT_EQ(registerSessionFont(tam), RegisterResult::registered);
}

TEST_F(SessionFonts, QueriesAnswerLikeMakingAFontByName) {
  const auto dejavu = faceForPostScriptName("DejaVuSans");
  ASSERT_TRUE(dejavu);
  EXPECT_EQ(dejavu->postScriptName, "DejaVuSans");
  ASSERT_TRUE(dejavu->file);
  EXPECT_EQ(fs::path(*dejavu->file).filename(), "DejaVuSans.ttf");

  const auto unknown = faceForPostScriptName("GliforaNoSuchFont-Regular");
  if (unknown) {
    EXPECT_NE(unknown->postScriptName, "GliforaNoSuchFont-Regular");
  }

  // The condensed face lists "DejaVu Sans" and "Book" too, but as names of
  // different pairs; only the regular face is that family and style.
  bool foundRegular = false;
  for (const SystemFace& face : facesOfFamilyAndStyle("DejaVu Sans", "Book")) {
    ASSERT_TRUE(face.file);
    if (face.family == "DejaVu Sans" && face.style == "Book") {
      EXPECT_EQ(fs::path(*face.file).filename(), "DejaVuSans.ttf");
      foundRegular = true;
    }
  }
  EXPECT_TRUE(foundRegular);
  EXPECT_TRUE(facesOfFamilyAndStyle("", "Book").empty());
}

}  // namespace
}  // namespace glifora::platform
