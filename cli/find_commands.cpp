// Finding the library faces and the web catalogs' families that look like the
// lettering in a picture.
//
// The JSON form is the object the page gets for its image search, so the
// command doubles as a way to look at what the page would show.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.hpp"
#include "cli/json_text.hpp"
#include "cli/table.hpp"
#include "finder/bufont.hpp"
#include "finder/bufont_yaniti.hpp"
#include "finder/yazi.hpp"
#include "library/kayitlar.hpp"
#include "library/kutuphane.hpp"

namespace glifora::cli {

namespace {

// Shared by the command table and the --top message, so the two cannot drift apart.
constexpr std::string_view kFindSynopsis =
    "IMAGE [--text TEXT] [--top N] [--no-web] [--json] [--previews]";
constexpr std::int64_t kDefaultTop = 30;
constexpr std::int64_t kWebTop = 15;  // as many web families as the page shows
// With --json the caller also gets an object on standard output whose "hata" holds the message, so
// a reader of the JSON sees the reason; fail supplies the exit status. A malformed --top does not
// go through here and prints no JSON.
int failWith(std::string_view message, bool json) {
  if (json) std::cout << jsonText({{"hata", std::string(message)}}) << '\n';
  return fail(message);
}

std::string score(float value) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(4) << value;
  return text.str();
}

// The web families of the page's rows, after a blank line: where each comes
// from, its name, its score and the address the page would open.
void printWebFamilies(const nlohmann::json& web) {
  // Returns before the blank line, so a search without web families ends after the face table.
  if (web.empty()) return;
  std::vector<std::vector<std::string>> rows;
  for (const nlohmann::json& row : web) {
    const std::string family = row.value("aile", "");
    // A missing katalog counts as false, and such a row is treated as a Google Fonts family: its
    // source is fixed text and its link is built here, whatever link the row holds.
    const bool catalog = row.value("katalog", false);
    std::string link = row.value("link", "");
    if (!catalog) {
      // A Google Fonts family: its specimen page.
      std::string name = family;
      // The specimen address writes spaces as plus signs: "Open Sans" becomes "Open+Sans".
      std::replace(name.begin(), name.end(), ' ', '+');
      link = "https://fonts.google.com/specimen/" + name;
    }
    rows.push_back({catalog ? row.value("kaynak", "") : "Google Fonts", family,
                    score(row.value("puan", float(BuFont::YOK))), link});
  }
  std::cout << '\n';
  printTable(std::cout, {{"SOURCE"}, {"FAMILY"}, {"SCORE", true}, {"LINK"}}, rows);
}

// Reads the options, loads the picture, searches the library snapshot, then shapes the result with
// bufontYaniti. The JSON form prints that object as it is; the table takes the faces from the
// result itself but the web families from the object.
int find(const Arguments& arguments) {
  const bool json = arguments.has("--json");
  std::int64_t top = kDefaultTop;
  if (const std::optional<std::string> value = arguments.value("--top")) {
    // from_chars writes straight into top, which keeps its default when --top is absent. Anything
    // left over after the digits, as in "5x", is an error, and so are an empty text, an overflow
    // and a negative number.
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(value->data(), end, top);
    if (value->empty() || error != std::errc() || stop != end || top < 0) {
      std::cerr << "glifora-cli: find: --top needs a whole number of 0 or more; usage: "
                   "glifora-cli find "
                << kFindSynopsis << '\n';
      return kExitUsage;
    }
  }
  // Stays empty without --text, which leaves ara to work from the recognised text; a given text is
  // cut to ARAMA_METNI_SINIRI first.
  std::optional<std::string> text;
  if (const std::optional<std::string> value = arguments.value("--text")) {
    text = yazi::bas(*value, ARAMA_METNI_SINIRI);
  }

  const std::optional<BuFont::Gorsel> image = BuFont::gorselOku(arguments.operands.front());
  if (!image) return failWith(GORSEL_OKUNAMADI, json);
  const Kutuphane::Anlik snapshot = Kutuphane::shared().anlik();
  // Gives faces an empty list to refer to when the snapshot has none, so the search still runs,
  // and avoids copying the list when there is one.
  static const std::vector<Yuz> none;
  const std::vector<Yuz>& faces = snapshot.yuzler ? *snapshot.yuzler : none;
  const std::int64_t webTop = arguments.has("--no-web") ? 0 : kWebTop;
  const std::optional<BuFont::Sonuc> result =
      BuFont::shared().ara(*image, text, faces, top, webTop);
  if (!result) return failWith(YAZI_BULUNAMADI, json);

  // Previews are asked for only together with --json, since the table does not show them.
  const nlohmann::json object = bufontYaniti(
      *result, faces, katalogKaynaklari(BuFont::shared(), json && arguments.has("--previews")));
  if (json) {
    std::cout << jsonText(object) << '\n';
    return kExitOk;
  }
  std::cout << "text: " << result->metin << '\n';
  std::map<std::int64_t, const Yuz*> byId;
  for (const Yuz& face : faces) byId[face.id] = &face;
  std::vector<std::vector<std::string>> rows;
  // An id that is not in the snapshot leaves the family and style blank instead of stopping the
  // list. A value not above BuFont::YOK means the face has no score and shows as "-".
  for (const auto& [id, value] : result->adaylar) {
    const auto it = byId.find(id);
    rows.push_back({std::to_string(id), value > BuFont::YOK ? score(value) : "-",
                    it != byId.end() ? it->second->aile : "",
                    it != byId.end() ? it->second->stil : ""});
  }
  if (!rows.empty()) {
    printTable(std::cout, {{"ID", true}, {"SCORE", true}, {"FAMILY"}, {"STYLE"}}, rows);
  }
  // object is const, so operator[] cannot add a missing key: "web" has to be there even when it
  // holds no families.
  printWebFamilies(object["web"]);
  return kExitOk;
}

}  // namespace

std::vector<Command> findCommands() {
  return {
      {.name = "find",
       .synopsis = std::string(kFindSynopsis),
       .summary = "Find the library faces that look like the lettering in a picture.",
       .details = "Reads the most prominent line of text in IMAGE (jpg, png, webp, heic, avif,\n"
                  "jxl, jp2, tif, gif, bmp), draws it with every library face and prints\n"
                  "the recognised text and the best faces, best first, with their scores\n"
                  "(at most 1; '-' for a face that could not be scored), then the best\n"
                  "families of the web catalogs shipped with the program (source, family,\n"
                  "score, link).\n"
                  "  --text TEXT  the lettering's text, instead of the recognised one (its\n"
                  "               first 60 characters)\n"
                  "  --top N      how many faces to show (default 30)\n"
                  "  --no-web     search the library only\n"
                  "  --json       one JSON object {\"metin\", \"metinGuveni\", \"kirpik\",\n"
                  "               \"kirpikSiki\", \"adaylar\": [[id, score]...], \"web\": [...]},\n"
                  "               the page's result, the crops as PNG data URLs; metinGuveni\n"
                  "               (0 to 1) says how far the recognised text can be trusted\n"
                  "  --previews   with --json: each web family's preview as a PNG data URL\n"
                  "               (without it \"onizleme\" holds the bare prefix)\n"
                  "Exit status: 1 when the picture cannot be read or holds no readable text.",
       .flags = {"--json", "--no-web", "--previews"},
       .valueOptions = {"--text", "--top"},
       .minOperands = 1,
       .maxOperands = 1,
       .run = find},
  };
}

}  // namespace glifora::cli
