// What the page sends: the bytes as a bridge message, as a URL of the
// "glifora" scheme and as a name written into JSON. Every message is answered
// exactly once with JSON text of an object or one of the two channel errors;
// the scheme serves only single names of the page folder; every written
// string reads back as JSON.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/bos_kabuk.hpp"
#include "app/json_metni.hpp"
#include "app/kopru.hpp"
#include "app/sema.hpp"

namespace {

using namespace glifora;
namespace fs = std::filesystem;

// Every event payload must be JSON; only https addresses may reach the browser.
class Shell : public BosKabuk {
 public:
  void olay(std::string_view, const std::string& yuk) override {
    if (nlohmann::json::parse(yuk, nullptr, false).is_discarded()) std::abort();
  }
  void adresiAc(const std::string& adres, std::function<void(bool)> bitti) override {
    if (!adres.starts_with("https://")) std::abort();
    bitti(true);
  }
};

struct World {
  fs::path root;
  Kutuphane* k;
  Shell shell;
  Kopru* bridge;
  Sema* scheme;

  World() {
    std::string pattern = (fs::temp_directory_path() / "glifora-fuzz-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "page");
    k = new Kutuphane({root / "destek", root / "eski", root / "fonts"});
    bridge = new Kopru(*k, shell, "0");
    scheme = new Sema(*k, root / "page");
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(world().root, ec);
    });
  }
  static World& world() {
    static World w;
    return w;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = World::world();
  std::string text(reinterpret_cast<const char*>(data), size);

  int replies = 0;
  w.bridge->istek(std::optional<std::string>(text), [&](std::optional<std::string> value,
                                                        std::optional<std::string> error) {
    ++replies;
    if (value.has_value() == error.has_value()) std::abort();
    if (value && !nlohmann::json::parse(*value, nullptr, false).is_object()) {
      std::abort();
    }
    if (error && *error != "istek yok" && !error->starts_with("bilinmeyen istek: ")) {
      std::abort();
    }
  });
  if (replies != 1) std::abort();

  SemaYaniti y = w.scheme->yanit("glifora://app/" + text);
  if (y.durum == 200 && y.basliklar.size() != 3) std::abort();
  w.scheme->yanit("glifora://f/" + text);
  // A preview's query of any shape (read before the face is looked up).
  w.scheme->yanit("glifora://p/0?" + text);

  std::string written;
  jsonDizeEkle(written, text);
  if (written != json(nlohmann::json(text))) std::abort();
  return 0;
}
