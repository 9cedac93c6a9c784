// Finding fonts by a picture through the command line: a line drawn in a
// library font by another renderer comes back with that font first, one in a
// Google Fonts family outside the library brings that family up from the
// shipped catalogs, the JSON is the page's object, and bad pictures fail with
// the page's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/vision/image.hpp"
#include "tests/e2e/cli/cli_runner.hpp"
#include "webcatalog/web_dizin.hpp"

namespace glifora::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string fromBase64(const std::string& text) {
  static const std::string digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::size_t value = digits.find(c);
    if (value == std::string::npos) break;  // "=" padding ends the data
    bits = (bits << 6) | unsigned(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(char((bits >> count) & 0xFF));
    }
  }
  return bytes;
}

std::string picture(const std::string& name) {
  return (fs::path(GLIFORA_TESTDATA) / "images" / name).string();
}

// Library: DejaVu Sans (the font of the test pictures), DejaVu Serif and
// Liberation Serif. The program's resource folder is an empty one of the
// test's, so that the catalogs the build copies beside the program do not
// bring web families into searches that expect none; a test puts its
// catalog there or points the folder elsewhere.
class CliFind : public ::testing::Test {
 protected:
  void SetUp() override {
    resources_ = home_.root() / "resources";
    fs::create_directories(resources_);
    ::setenv("GLIFORA_RESOURCES", resources_.c_str(), 1);
    const std::string sans = installedFont("DejaVu Sans", "DejaVuSans.ttf");
    const std::string serif = installedFont("DejaVu Serif", "DejaVuSerif.ttf");
    const std::string liberation =
        installedFont("Liberation Serif", "LiberationSerif-Regular.ttf");
    if (sans.empty() || serif.empty() || liberation.empty()) {
      GTEST_SKIP() << "needs fonts-dejavu-core and fonts-liberation";
    }
    library_ = home_.root() / "Fonts";
    fs::create_directories(library_);
    for (const std::string& file : {sans, serif, liberation}) {
      fs::copy_file(file, library_ / fs::path(file).filename());
    }
    ASSERT_EQ(home_.run({"folders", "add", library_.string()}).status, 0);
    ASSERT_EQ(home_.run({"scan"}).status, 0);
  }

  void TearDown() override { ::unsetenv("GLIFORA_RESOURCES"); }

  CliHome home_;
  fs::path library_, resources_;
};

TEST_F(CliFind, RenderedFontComesFirst) {
  const CliResult result = home_.run({"find", picture("satir.png")});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = splitLines(result.out);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "text: Hamburgefonts");
  EXPECT_NE(lines[1].find("FAMILY"), std::string::npos);
  EXPECT_NE(lines[2].find("DejaVu Sans"), std::string::npos) << result.out;
}

TEST_F(CliFind, JsonIsThePageObject) {
  const CliResult result = home_.run({"find", picture("satir.png"), "--json", "--top", "2"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json object = json::parse(result.out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"adaylar", "kirpik", "kirpikSiki", "metin",
                                            "metinGuveni", "web"}));
  EXPECT_EQ(object["metin"], "Hamburgefonts");
  // A clean line, read right and drawn alike by the library's face.
  EXPECT_GT(object["metinGuveni"].get<double>(), 0.5);
  EXPECT_LE(object["metinGuveni"].get<double>(), 1.0);
  ASSERT_EQ(object["adaylar"].size(), 2u);
  EXPECT_TRUE(object["adaylar"][0][0].is_number_integer());
  EXPECT_GE(object["adaylar"][0][1].get<double>(), object["adaylar"][1][1].get<double>());
  EXPECT_EQ(object["kirpik"].get<std::string>().rfind("data:image/png;base64,iVBOR", 0), 0u);
  EXPECT_EQ(object["kirpikSiki"].get<std::string>().rfind("data:image/png;base64,iVBOR", 0), 0u);
  EXPECT_EQ(object["web"], json::array());
}

TEST_F(CliFind, UserTextAndVanishedFont) {
  // A face whose file went away since the scan is still listed, unscored, last.
  fs::remove(library_ / "DejaVuSerif.ttf");
  const CliResult result = home_.run({"find", picture("satir.png"), "--text", " Hamburgefonts "});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = splitLines(result.out);
  ASSERT_EQ(lines.size(), 5u) << result.out;
  EXPECT_EQ(lines[0], "text: Hamburgefonts");
  EXPECT_NE(lines[4].find(" -  DejaVu Serif"), std::string::npos) << result.out;
}

// The program's resource folder holds a Google Fonts catalog of the three
// library fonts' families.
TEST_F(CliFind, WebFamiliesFromTheCatalog) {
  std::vector<WebDizin::KodlanacakAile> families;
  for (const fs::path& file : fs::directory_iterator(library_)) {
    const std::string stem = file.stem().string();
    families.push_back({stem == "DejaVuSans" ? "DejaVu Sans" : stem, "sans-serif", 400,
                        {file.string()}, 0});
  }
  const std::optional<std::vector<std::uint8_t>> bytes = WebDizin::kodla(families, 1000);
  ASSERT_TRUE(bytes);
  std::ofstream(resources_ / "webdizin.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  const CliResult plain = home_.run({"find", picture("satir.png"), "--top", "1"});
  const CliResult asJson = home_.run({"find", picture("satir.png"), "--json", "--top", "1"});
  const CliResult previews =
      home_.run({"find", picture("satir.png"), "--json", "--previews", "--top", "1"});
  const CliResult noWeb = home_.run({"find", picture("satir.png"), "--json", "--no-web"});

  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::vector<std::string> lines = splitLines(plain.out);
  ASSERT_EQ(lines.size(), 8u) << plain.out;
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4].rfind("SOURCE", 0), 0u) << plain.out;
  EXPECT_EQ(lines[5].rfind("Google Fonts  DejaVu Sans  ", 0), 0u) << plain.out;
  EXPECT_NE(lines[5].find("https://fonts.google.com/specimen/DejaVu+Sans"), std::string::npos);

  ASSERT_EQ(asJson.status, 0) << asJson.err;
  const json web = json::parse(asJson.out)["web"];
  ASSERT_EQ(web.size(), 3u);
  EXPECT_EQ(web[0]["aile"], "DejaVu Sans");
  EXPECT_EQ(web[0]["onizleme"], "data:image/png;base64,");
  EXPECT_EQ(web[0]["var"], true);
  ASSERT_EQ(previews.status, 0) << previews.err;
  EXPECT_EQ(json::parse(previews.out)["web"][0]["onizleme"].get<std::string>().rfind(
                "data:image/png;base64,iVBOR", 0),
            0u);
  ASSERT_EQ(noWeb.status, 0) << noWeb.err;
  EXPECT_EQ(json::parse(noWeb.out)["web"], json::array());
}

// A line that Pango draws in Inter, a Google Fonts family the library does
// not hold, brings Inter up among the first web families of the shipped
// catalogs, with a preview. Pango sees only the Inter file, so the line can be
// drawn in nothing else.
TEST_F(CliFind, GoogleFamilyOutsideTheLibraryIsProposed) {
  const std::string inter = installedFont("Inter", "Inter-roman.var.ttf");
  if (inter.empty() || std::system("command -v pango-view >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "needs fonts-inter-variable and pango1.0-tools";
  }
  const fs::path fonts = home_.root() / "pango";
  fs::create_directories(fonts);
  fs::create_symlink(inter, fonts / "Inter-roman.var.ttf");
  std::ofstream(fonts / "fonts.conf")
      << "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig><dir>"
      << fonts.string() << "</dir><cachedir>" << (fonts / "cache").string()
      << "</cachedir></fontconfig>\n";
  const fs::path line = home_.root() / "line.png";
  const std::string draw = "FONTCONFIG_FILE='" + (fonts / "fonts.conf").string() +
                           "' pango-view -q --pixels --font='Inter 56' --margin=28 "
                           "-t 'Hamburgefonts' -o '" + line.string() + "'";
  ASSERT_EQ(std::system(draw.c_str()), 0) << draw;

  ::setenv("GLIFORA_RESOURCES", GLIFORA_RESOURCES_DIR, 1);
  const CliResult result = home_.run({"find", line.string(), "--json", "--previews", "--top", "3"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json object = json::parse(result.out);
  const json& web = object["web"];
  std::optional<std::size_t> at;
  std::string firstFive;
  for (std::size_t i = 0; i < std::min<std::size_t>(web.size(), 5); ++i) {
    const std::string family = web[i]["aile"];
    firstFive += family + "; ";
    if (!at && family == "Inter") at = i;
  }
  ASSERT_TRUE(at) << "first five web families: " << firstFive;
  const std::string preview = web[*at]["onizleme"];
  const std::string prefix = "data:image/png;base64,";
  ASSERT_EQ(preview.rfind(prefix, 0), 0u) << preview.substr(0, 40);
  const fs::path png = home_.root() / "preview.png";
  std::ofstream(png, std::ios::binary) << fromBase64(preview.substr(prefix.size()));
  const std::optional<platform::Image> image = platform::decodeImage(png.string(), 4000);
  ASSERT_TRUE(image) << preview.substr(0, 60);
  // The line drawn across the picture, not a blank one.
  std::size_t ink = 0;
  int right = -1;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      if (image->rgba[(std::size_t(y) * std::size_t(image->width) + std::size_t(x)) * 4 + 3] < 128) {
        continue;
      }
      ++ink;
      right = std::max(right, x);
    }
  }
  EXPECT_GT(ink, std::size_t(image->width) * std::size_t(image->height) / 20);
  EXPECT_GT(right, image->width * 9 / 10);
}

TEST_F(CliFind, BadPicturesFail) {
  struct Case {
    std::string file;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"degil.png", "Görsel okunamadı."},
      {"kesik.png", "Görsel okunamadı."},
      {"yok.png", "Görsel okunamadı."},
      {"yazisiz.png",
       "Görselde okunabilir bir yazı bulunamadı. Yazıya yakın kırpıp yeniden dene."},
      {"tek-piksel.png",
       "Görselde okunabilir bir yazı bulunamadı. Yazıya yakın kırpıp yeniden dene."}};
  for (const Case& c : cases) {
    const CliResult plain = home_.run({"find", picture(c.file)});
    EXPECT_EQ(plain.status, 1) << c.file;
    EXPECT_EQ(plain.err, "glifora-cli: " + c.message + "\n") << c.file;
    const CliResult asJson = home_.run({"find", picture(c.file), "--json"});
    EXPECT_EQ(asJson.status, 1) << c.file;
    EXPECT_EQ(json::parse(asJson.out), (json{{"hata", c.message}})) << c.file;
  }
  EXPECT_EQ(home_.run({"find", picture("satir.png"), "--top", "iki"}).status, 2);
  EXPECT_EQ(home_.run({"find"}).status, 2);
}

}  // namespace
}  // namespace glifora::e2e
