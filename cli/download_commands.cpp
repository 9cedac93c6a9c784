// Downloading a Google Fonts family into the library, the way the page does:
// into "Google Fonts/FAMILY" of the first reachable library folder, then a
// scan, so the family's faces are in the library (not activated).
#include <filesystem>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/scan_progress.hpp"
#include "library/kutuphane.hpp"
#include "webcatalog/indirme_yeri.hpp"
#include "webcatalog/web_indirici.hpp"

namespace glifora::cli {

namespace {

// Checks the name and finds the target folder before the download starts, so a bad name or an
// unreachable library ends the command early. Paths go to standard output one per line, followed
// by a single "ids:" line.
int download(const Arguments& arguments) {
  const std::string& aile = arguments.operands.front();
  if (!indirilebilirAile(aile)) return fail(AILE_ADI_YOK);
  Kutuphane& kutuphane = Kutuphane::shared();
  const std::optional<std::filesystem::path> hedef =
      indirmeKlasoru(kutuphane.ayarAnlik().klasorler, kutuphane.anlik().ulasilamayan, aile);
  if (!hedef) return fail(KUTUPHANEYE_ULASILAMIYOR);

  // indir hands its outcome to a callback, and the promise turns that into a wait: get() blocks
  // until set_value runs. The callback has to run exactly once, as a second set_value would throw
  // and none would leave the command waiting.
  std::promise<WebIndirici::Sonuc> bitti;
  std::future<WebIndirici::Sonuc> sonuc = bitti.get_future();
  WebIndirici::indir(aile, *hedef, [&bitti](WebIndirici::Sonuc s) { bitti.set_value(std::move(s)); });
  const WebIndirici::Sonuc indirilen = sonuc.get();
  // The outcome holds either an error or the list of written files. The error has to be dealt with
  // first, because std::get below throws when the other alternative is present.
  if (const auto* hata = std::get_if<WebIndirici::Hata>(&indirilen)) {
    return fail(hata->errorDescription.value_or(""));
  }
  for (const std::filesystem::path& dosya : std::get<std::vector<std::filesystem::path>>(indirilen)) {
    std::cout << dosya.string() << '\n';
  }

  // The snapshot has to be taken after the scan; an earlier one would lack faces the scan adds,
  // and their ids would not be printed.
  scanWithProgress(kutuphane);
  const Kutuphane::Anlik anlik = kutuphane.anlik();
  std::cout << "ids:";
  // Without a face list the line stays a bare "ids:".
  if (anlik.yuzler) {
    for (std::int64_t id : indirilenYuzler(*anlik.yuzler, aile)) std::cout << ' ' << id;
  }
  std::cout << '\n';
  return kExitOk;
}

}  // namespace

std::vector<Command> downloadCommands() {
  return {
      {.name = "download",
       .synopsis = "FAMILY",
       .summary = "Download a Google Fonts family into the library and scan.",
       .details = "FAMILY is the name as Google Fonts spells it, e.g. \"Open Sans\". The\n"
                  "font files and licence texts go to \"Google Fonts/FAMILY\" in the first\n"
                  "reachable library folder; the static cuts are taken when the family has\n"
                  "them. Prints the files written, scans, and prints the ids of the\n"
                  "family's faces (\"ids: 41 42\") for 'glifora-cli activate'. The files\n"
                  "take their places together once all have arrived: a download that fails\n"
                  "part-way exits with 1 and leaves the files of an earlier download as\n"
                  "they were. Downloads of one family, from here or the window, take turns.",
       .minOperands = 1,
       .maxOperands = 1,
       .run = download},
  };
}

}  // namespace glifora::cli
