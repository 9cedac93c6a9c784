// The downloader against a real HTTP server on the loopback interface serving
// real font files: the list's forms, which files are chosen, every message,
// the roll-back, and servers that never answer or never stop.
#include "webcatalog/web_indirici.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/http/test_http_server.hpp"

namespace glifora::WebIndirici {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::TestHttpServer;

using platform::testFileBytes;

// The same bytes serve as the response body and as the expected file contents, so a comparison
// with this result shows that a font arrived whole.
std::string fixtureFont(const std::string& name) {
  return testFileBytes(fs::path(GLIFORA_TESTDATA) / "fonts" / name);
}

// Lists one level only, but hidden names are included, so an exact comparison with this set also
// proves that no temporary download file was left behind.
std::set<std::string> entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

const std::string NOT_FOUND = "Google Fonts'ta Foo bulunamadı.";
const std::string NO_CONNECTION = "İnternete bağlanılamadı. Bağlantını kontrol edip yeniden dene.";
const std::string INTERRUPTED = "İndirme yarıda kaldı. Bağlantını kontrol edip yeniden dene.";

// Each test gets its own server, an empty folder tree and settings aimed at that server. A test
// serves a list and font files, changes hedef_ or ayar_ if it needs to, and then calls download(),
// which reads both as they stand at that moment.
class WebIndiriciTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running());
    // The process id keeps test processes running at the same time out of each other's folders. A
    // tree left by an earlier run that had the same id is removed first.
    root_ = fs::temp_directory_path() / ("web_indirici_test-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // Only "Fonts" is made here. The two levels below it must be created by the download itself,
    // which lets tests check both that they appear and that a failure removes the last one.
    fs::create_directories(root_ / "Fonts");
    hedef_ = root_ / "Fonts" / "Google Fonts" / "Foo";
    ayar_.listeSunucusu = server_.origin();
    // A host without a port. Addresses under "localhost" therefore count as another host, even
    // with this server's port, and several tests rely on that.
    ayar_.dosyaSunucusu = "127.0.0.1";
    // The one-second idle bound is what ends a transfer from a silent server quickly.
    ayar_.sureler = {.connect = std::chrono::seconds(2), .idle = std::chrono::seconds(1),
                     .whole = std::chrono::minutes(10)};
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string fileUrl(const std::string& path) const { return server_.origin() + "/f/" + path; }

  // Serves the list for `aile` with `refs` (name, address) and licence-like
  // files (name, contents), behind `guard`.
  void serveList(const std::string& aile, const std::vector<std::pair<std::string, std::string>>& refs,
                 const std::vector<std::pair<std::string, std::string>>& files = {},
                 const std::string& guard = ")]}'\n") {
    // Both keys start as empty arrays, so a list without licences still carries "files" as [] and
    // not as null.
    json manifest = {{"fileRefs", json::array()}, {"files", json::array()}};
    for (const auto& [name, url] : refs) manifest["fileRefs"].push_back({{"filename", name}, {"url", url}});
    for (const auto& [name, contents] : files) {
      manifest["files"].push_back({{"filename", name}, {"contents", contents}});
    }
    // The guard goes in front of the JSON text, so the body as a whole is not valid JSON unless
    // the guard is empty.
    serveListText(aile, guard + json{{"manifest", manifest}, {"zip", nullptr}}.dump());
  }
  void serveListText(const std::string& aile, const std::string& body, int status = 200,
                     TestHttpServer::Mode mode = TestHttpServer::Mode::normal) {
    // The key has to equal the request target exactly, so the family name is encoded here too:
    // "Open Sans" is served under family=Open%20Sans.
    server_.serve("/download/list?family=" + platform::percentEncoded(aile), {status, body, mode});
  }
  // A real font file of the fixtures at /f/<path>.
  void serveFont(const std::string& path, const std::string& fixture = "tam.ttf") {
    server_.serve("/f/" + path, {200, fixtureFont(fixture)});
  }

  // Turns the callback interface into a blocking call: the background thread fulfils the promise
  // and this thread waits on its future.
  Sonuc download(const std::string& aile = "Foo") {
    std::promise<Sonuc> done;
    std::future<Sonuc> result = done.get_future();
    indir(aile, hedef_, [&done](Sonuc s) { done.set_value(std::move(s)); }, ayar_);
    // The whole-time bound is ten minutes here, so only the size and idle
    // bounds can end a transfer from a server that stalls or never stops.
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the download did not end";
      std::abort();  // the callback still refers to this frame
    }
    return result.get();
  }

  // Folds both outcomes into one string, so a single comparison checks the outcome and a mismatch
  // prints the message actually given. The bracketed words stand for success and for a failure
  // that carries no text.
  static std::string message(const Sonuc& sonuc) {
    const Hata* hata = std::get_if<Hata>(&sonuc);
    return hata ? hata->errorDescription.value_or("(empty)") : "(success)";
  }
  // A set, because the result lists files in the order they finished, which varies between runs. A
  // failure gives an empty set, so callers print message() beside it to show the cause.
  static std::set<std::string> written(const Sonuc& sonuc) {
    std::set<std::string> names;
    if (auto* files = std::get_if<std::vector<fs::path>>(&sonuc)) {
      for (const fs::path& file : *files) names.insert(file.filename());
    }
    return names;
  }

  TestHttpServer server_;
  fs::path root_;
  fs::path hedef_;
  Ayar ayar_;
};

TEST_F(WebIndiriciTest, StaticCutsAreFetchedWithLicencesAndOtherEntriesIgnored) {
  // The list must be understood both with the guard line in front and as bare JSON.
  for (const std::string guard : {")]}'\n", ""}) {
    SCOPED_TRACE("guard: " + guard);
    fs::remove_all(hedef_);
    // Only the first two entries should be fetched. The third lies outside static/ while static
    // cuts exist, the fourth has the wrong extension, and the fifth is on a host other than the
    // file host.
    serveList("Open Sans",
              {{"static/OpenSans-Regular.ttf", fileUrl("static/OpenSans-Regular.ttf")},
               {"static/OpenSans-Bold.ttf", fileUrl("static/OpenSans-Bold.ttf")},
               {"OpenSans[wdth,wght].ttf", fileUrl("OpenSans[wdth,wght].ttf")},
               {"static/OpenSans-Light.woff2", fileUrl("static/OpenSans-Light.woff2")},
               {"static/OpenSans-Thin.ttf", "http://localhost:1/static/OpenSans-Thin.ttf"}},
              {{"OFL.txt", "Open Font License"}, {"README.md", "not a licence"}}, guard);
    // Two different fonts, so bodies swapped between the simultaneous transfers would show in the
    // byte comparison below.
    serveFont("static/OpenSans-Regular.ttf", "tam.ttf");
    serveFont("static/OpenSans-Bold.ttf", "yazi.ttf");
    hedef_ = root_ / "Fonts" / "Google Fonts" / "Open Sans";
    const Sonuc sonuc = download("Open Sans");
    ASSERT_EQ(message(sonuc), "(success)");
    EXPECT_EQ(written(sonuc), (std::set<std::string>{"OpenSans-Regular.ttf", "OpenSans-Bold.ttf"}));
    for (const fs::path& file : std::get<std::vector<fs::path>>(sonuc)) {
      EXPECT_EQ(file.parent_path(), hedef_);
    }
    EXPECT_EQ(testFileBytes(hedef_ / "OpenSans-Bold.ttf"), fixtureFont("yazi.ttf"));
    EXPECT_EQ(testFileBytes(hedef_ / "OFL.txt"), "Open Font License");
    EXPECT_EQ(entries(hedef_),
              (std::set<std::string>{"OpenSans-Regular.ttf", "OpenSans-Bold.ttf", "OFL.txt"}));
  }
  // Covers the requests of both rounds: an ignored entry must not even be asked for, which the
  // folder contents alone could not show.
  for (const std::string& request : server_.requests()) {
    EXPECT_TRUE(request.starts_with("/download/list?family=Open%20Sans") ||
                request.starts_with("/f/static/OpenSans-Regular") ||
                request.starts_with("/f/static/OpenSans-Bold"))
        << request;
  }
}

TEST_F(WebIndiriciTest, ChoosesStaticCutsElseTheFilesOutsideStaticElseAll) {
  struct Case {
    std::vector<std::string> listed;
    std::set<std::string> fetched;
  };
  // In order: a static cut wins over the variable font; without static cuts the outside files are
  // all taken; a static file named after another family does not count, so the outside file is
  // taken; and with nothing outside static/ either, everything listed is taken. The last case also
  // shows that the extension may be upper case.
  const std::vector<Case> cases = {
      {{"static/Foo-Regular.ttf", "Foo[wght].ttf"}, {"Foo-Regular.ttf"}},
      {{"Foo[wght].ttf", "Foo-Italic[wght].ttf"}, {"Foo[wght].ttf", "Foo-Italic[wght].ttf"}},
      {{"static/Other-Regular.ttf", "Foo[wght].otf"}, {"Foo[wght].otf"}},
      {{"static/Other-Regular.ttf", "static/Other-Bold.TTF"}, {"Other-Regular.ttf", "Other-Bold.TTF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed.front());
    fs::remove_all(hedef_);
    std::vector<std::pair<std::string, std::string>> refs;
    for (const std::string& name : c.listed) {
      refs.emplace_back(name, fileUrl(name));
      serveFont(name);
    }
    serveList("Foo", refs);
    const Sonuc sonuc = download();
    EXPECT_EQ(written(sonuc), c.fetched) << message(sonuc);
  }
}

TEST_F(WebIndiriciTest, FailuresBeforeAnyFileGiveTheirMessageAndWriteNothing) {
  using Mode = TestHttpServer::Mode;
  struct Case {
    const char* what;
    int status;
    std::string body;
    Mode mode;
    std::string message;
  };
  // Each entry is unusable for a different reason: its extension, its host, or an address that
  // does not parse. The list itself is valid, so the answer is the "nothing to download" message
  // and not NOT_FOUND.
  const std::string onlyIgnored =
      json{{"manifest",
            {{"fileRefs",
              {{{"filename", "Foo.woff2"}, {"url", fileUrl("Foo.woff2")}},
               {{"filename", "Foo.ttf"}, {"url", "https://elsewhere.invalid/Foo.ttf"}},
               {{"filename", "Foo-Bold.ttf"}, {"url", "not a url"}}}}}}}
          .dump();
  // The split to keep: a 404, or text that is not a usable list, means the family was not found,
  // while other error statuses, an empty body, invalid UTF-8 and transfers cut off by a bound
  // count as connection trouble. The byte 0xff can never occur in UTF-8.
  const std::vector<Case> cases = {
      {"404", 404, "no such family", Mode::normal, NOT_FOUND},
      {"500", 500, "", Mode::normal, NO_CONNECTION},
      {"200 without a body", 200, "", Mode::normal, NO_CONNECTION},
      {"not a list", 200, R"({"manifest": {"files": []}})", Mode::normal, NOT_FOUND},
      {"refs not objects", 200, R"({"manifest": {"fileRefs": [1]}})", Mode::normal, NOT_FOUND},
      {"not json", 200, ")]}'\n<html>", Mode::normal, NOT_FOUND},
      {"not UTF-8", 200, "{\"manifest\": \"\xff\"}", Mode::normal, NO_CONNECTION},
      {"nothing usable", 200, onlyIgnored, Mode::normal, "Foo için indirilecek dosya yok."},
      {"never answers", 200, "", Mode::silent, NO_CONNECTION},
      {"never ends", 200, "", Mode::endless, NO_CONNECTION},
  };
  // A bound of 1 MiB in place of the default 16 MiB, so the endless body is cut off sooner.
  ayar_.listeSiniri = 1 << 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    serveListText("Foo", c.body, c.status, c.mode);
    EXPECT_EQ(message(download()), c.message);
    // The target folder may be created only after the list has yielded something to fetch.
    EXPECT_FALSE(fs::exists(hedef_));
  }
  // No server at all.
  ayar_.listeSunucusu = "http://127.0.0.1:1";
  EXPECT_EQ(message(download()), NO_CONNECTION);
}

TEST_F(WebIndiriciTest, TheFolderThatCannotBeMadeIsNamed) {
  // A plain file now holds the name of the parent folder, so creating anything beneath it must
  // fail. The message still names the whole target path.
  std::ofstream(root_ / "Fonts" / "Google Fonts") << "a file where the folder should be";
  serveList("Foo", {{"Foo.ttf", fileUrl("Foo.ttf")}});
  serveFont("Foo.ttf");
  EXPECT_EQ(message(download()), "Klasör oluşturulamadı: " + hedef_.string());
}

TEST_F(WebIndiriciTest, OneShortFileFailsTheWholeDownloadAndRollsBack) {
  std::vector<std::pair<std::string, std::string>> refs;
  for (const char* name : {"Foo-A.ttf", "Foo-B.ttf", "Foo-C.ttf", "Foo-D.ttf", "Foo-E.ttf"}) {
    refs.emplace_back(name, fileUrl(name));
    serveFont(name);
  }
  // Exactly KISA_GOVDE bytes, the longest body that is still refused; the 101 bytes further down
  // are the shortest accepted.
  server_.serve("/f/Foo-C.ttf", {200, std::string(100, 'x')});
  serveList("Foo", refs, {{"OFL.txt", "licence"}, {"LICENSE.txt", "licence"}});
  EXPECT_EQ(message(download()), INTERRUPTED);
  EXPECT_FALSE(fs::exists(hedef_));
  // The roll-back removes the family's folder but not the shared folder above it.
  EXPECT_TRUE(fs::is_directory(hedef_.parent_path()));

  // A body of 101 bytes is enough.
  server_.serve("/f/Foo-C.ttf", {200, std::string(101, 'x')});
  EXPECT_EQ(written(download()).size(), 5u);
}

TEST_F(WebIndiriciTest, AFailedAttemptKeepsTheFilesOfAnEarlierDownload) {
  fs::create_directories(hedef_);
  std::ofstream(hedef_ / "Foo-Old.ttf") << fixtureFont("tam.ttf");
  serveList("Foo", {{"Foo-A.ttf", fileUrl("Foo-A.ttf")}, {"Foo-B.ttf", fileUrl("Foo-B.ttf")}},
            {{"OFL.txt", "licence"}});
  serveFont("Foo-A.ttf");
  server_.serve("/f/Foo-B.ttf", {500, "server error"});
  EXPECT_EQ(message(download()), INTERRUPTED);
  // Foo-A.ttf is missing although it was served properly, because no file takes its own name
  // unless all arrive. The licence stays, since the older font keeps the folder from being
  // removed.
  EXPECT_EQ(entries(hedef_), (std::set<std::string>{"Foo-Old.ttf", "OFL.txt"}));
}

TEST_F(WebIndiriciTest, AFileServerThatStallsOrNeverStopsEndsInTheInterruptedMessage) {
  ayar_.dosyaSiniri = 1 << 20;
  // The silent server runs into the idle bound, the endless one into the size bound set above.
  for (const auto mode : {TestHttpServer::Mode::silent, TestHttpServer::Mode::endless}) {
    serveList("Foo", {{"Foo-A.ttf", fileUrl("Foo-A.ttf")}, {"Foo-B.ttf", fileUrl("Foo-B.ttf")}});
    serveFont("Foo-A.ttf");
    server_.serve("/f/Foo-B.ttf", {200, "", mode});
    EXPECT_EQ(message(download()), INTERRUPTED);
    // Nothing left, hidden partial files included.
    EXPECT_FALSE(fs::exists(hedef_));
  }
}

TEST_F(WebIndiriciTest, ListedNamesCannotLeaveTheFolder) {
  // Joined to the target as they stand, "../../../Foo-Kacak.ttf" and "OFL/../../../../OFL.txt"
  // would both land in root_; only their last parts may be used. The explicit length 8 keeps the
  // zero byte inside the second font name, and "OFL/.." has no usable last part, so both are
  // dropped.
  serveList("Foo",
            {{"../../../Foo-Kacak.ttf", fileUrl("kacak.ttf")}, {std::string("Foo\0.ttf", 8), fileUrl("kacak.ttf")}},
            {{"OFL/../../../../OFL.txt", "licence"}, {"OFL/..", "licence"}});
  serveFont("kacak.ttf");
  const Sonuc sonuc = download();
  EXPECT_EQ(written(sonuc), std::set<std::string>{"Foo-Kacak.ttf"}) << message(sonuc);
  EXPECT_EQ(entries(hedef_), (std::set<std::string>{"Foo-Kacak.ttf", "OFL.txt"}));
  // Checks each level the names could have climbed to, from root_ down to the family folder.
  EXPECT_EQ(entries(root_), std::set<std::string>{"Fonts"});
  EXPECT_EQ(entries(root_ / "Fonts"), std::set<std::string>{"Google Fonts"});
  EXPECT_EQ(entries(hedef_.parent_path()), std::set<std::string>{"Foo"});
}

TEST_F(WebIndiriciTest, RedirectsStayOnTheFileHost) {
  serveFont("Foo.ttf");
  // Same port under another host name, so only the host comparison can tell the two redirect
  // targets apart.
  const std::string elsewhere = "http://localhost:" + server_.origin().substr(server_.origin().rfind(':') + 1);
  struct Case {
    std::string location;
    std::string message;
  };
  for (const Case& c : {Case{fileUrl("Foo.ttf"), "(success)"},
                        Case{elsewhere + "/f/Foo.ttf", INTERRUPTED}}) {
    SCOPED_TRACE(c.location);
    server_.serve("/f/moved.ttf", {302, "", TestHttpServer::Mode::normal, c.location});
    serveList("Foo", {{"Foo.ttf", fileUrl("moved.ttf")}});
    EXPECT_EQ(message(download()), c.message);
  }
  // The other host was never asked.
  EXPECT_EQ(server_.requests().back(), "/f/moved.ttf");
}

// The family Foo with the files Foo-A and Foo-B, Foo-B answered as given.
class ReDownloadTest : public WebIndiriciTest {
 protected:
  // Takes the server as a parameter because one test runs two at once; the list's addresses point
  // back at the server that serves it.
  void serveFamily(TestHttpServer& server, TestHttpServer::Response b) {
    const std::string origin = server.origin();
    json manifest = {{"fileRefs",
                      {{{"filename", "Foo-A.ttf"}, {"url", origin + "/f/Foo-A.ttf"}},
                       {{"filename", "Foo-B.ttf"}, {"url", origin + "/f/Foo-B.ttf"}}}}};
    server.serve("/download/list?family=Foo", {200, json{{"manifest", manifest}}.dump()});
    server.serve("/f/Foo-A.ttf", {200, fixtureFont("tam.ttf")});
    server.serve("/f/Foo-B.ttf", std::move(b));
  }
};

TEST_F(ReDownloadTest, AFailedAttemptLeavesTheEarlierDownloadWhole) {
  serveFamily(server_, {200, fixtureFont("yazi.ttf")});
  ASSERT_EQ(message(download()), "(success)");

  serveFamily(server_, {500, "server error"});
  EXPECT_EQ(message(download()), INTERRUPTED);
  // The second attempt received Foo-A.ttf in full, yet neither that copy nor a hidden partial file
  // may remain.
  EXPECT_EQ(entries(hedef_), (std::set<std::string>{"Foo-A.ttf", "Foo-B.ttf"}));
  EXPECT_EQ(testFileBytes(hedef_ / "Foo-A.ttf"), fixtureFont("tam.ttf"));
  EXPECT_EQ(testFileBytes(hedef_ / "Foo-B.ttf"), fixtureFont("yazi.ttf"));

  // A whole new attempt replaces the files.
  serveFamily(server_, {200, fixtureFont("tam.ttf")});
  EXPECT_EQ(written(download()), (std::set<std::string>{"Foo-A.ttf", "Foo-B.ttf"}));
  EXPECT_EQ(testFileBytes(hedef_ / "Foo-B.ttf"), fixtureFont("tam.ttf"));
}

TEST_F(ReDownloadTest, TwoDownloadsOfOneFamilyAtOnceDoNotUndoEachOther) {
  // One attempt fails only after its file server stalls past the idle bound,
  // long after the other has finished.
  TestHttpServer stalling;
  ASSERT_TRUE(stalling.running());
  serveFamily(stalling, {200, "", TestHttpServer::Mode::silent});
  serveFamily(server_, {200, fixtureFont("yazi.ttf")});

  std::promise<Sonuc> failing;
  std::future<Sonuc> failed = failing.get_future();
  // The settings are changed again right after the call, so the test relies on the running
  // download keeping the address it was given.
  ayar_.listeSunucusu = stalling.origin();
  indir("Foo", hedef_, [&failing](Sonuc s) { failing.set_value(std::move(s)); }, ayar_);
  ayar_.listeSunucusu = server_.origin();
  // A non-fatal check on purpose: returning early here would destroy the promise that the other
  // download's callback still refers to.
  EXPECT_EQ(message(download()), "(success)");
  if (failed.wait_for(std::chrono::seconds(60)) != std::future_status::ready) std::abort();
  EXPECT_EQ(message(failed.get()), INTERRUPTED);

  // Holds whichever download takes its turn first: a failure that comes first leaves nothing in
  // the way, and one that comes second must keep the finished files.
  EXPECT_EQ(entries(hedef_), (std::set<std::string>{"Foo-A.ttf", "Foo-B.ttf"}));
  EXPECT_EQ(testFileBytes(hedef_ / "Foo-B.ttf"), fixtureFont("yazi.ttf"));
}

}  // namespace
}  // namespace glifora::WebIndirici
