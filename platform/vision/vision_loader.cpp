// The vision functions for the programs: each loads the vision module on
// first use and calls its function. Without the module (not installed, or
// its libraries missing) pictures read as nothing and hold no text.
#include <dlfcn.h>

#include <cstdlib>

#include <filesystem>

#include "platform/resources.hpp"
#include "platform/vision/embedding_network.hpp"
#include "platform/vision/vision_module.hpp"

namespace glifora::platform {
namespace {

// Tesseract runs its network's gates, and OpenCV some of its loops, in
// OpenMP teams: one team per time step of a line, whose threads spin or
// sleep between steps. Beside the finder's own parallel loops, on two cores
// or a busy machine, that cost far more than it saved (a reading of one line
// took seconds in place of a few hundredths; threads that sleep instead of
// spinning still took four times as long). So OpenMP keeps to one thread.
// Set before main, while the program has one thread, so that libgomp reads
// it when it loads with the vision module; a setting of the user's own stays.
[[maybe_unused]] const bool openMpAlone = ::setenv("OMP_THREAD_LIMIT", "1", 0) == 0;

const VisionFunctions* vision() {
  static const VisionFunctions* const functions = []() -> const VisionFunctions* {
    // At the same place relative to the program's folder in the build tree
    // and in an installation.
    const std::filesystem::path path =
        executablePath().parent_path() / GLIFORA_VISION_MODULE_FROM_BIN;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return nullptr;
    using Entry = const VisionFunctions* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "glifora_vision_functions"));
    return entry ? entry() : nullptr;
  }();
  return functions;
}

}  // namespace

std::optional<Image> decodeImage(const std::string& path, int maxSide) {
  const VisionFunctions* v = vision();
  return v ? v->decodeImage(path, maxSide) : std::nullopt;
}

Image cropImage(const Image& image, int x, int y, int width, int height) {
  const VisionFunctions* v = vision();
  return v ? v->cropImage(image, x, y, width, height) : Image{};
}

std::optional<Image> straighten(const Image& image, Point topLeft, Point topRight,
                                Point bottomLeft, Point bottomRight) {
  const VisionFunctions* v = vision();
  return v ? v->straighten(image, topLeft, topRight, bottomLeft, bottomRight) : std::nullopt;
}

std::vector<std::uint8_t> greyScaled(const Image& image, int width, int height) {
  const VisionFunctions* v = vision();
  return v ? v->greyScaled(image, width, height)
           : std::vector<std::uint8_t>(std::size_t(width) * height, 255);
}

std::vector<RecognizedLine> recognizeText(const Image& image) {
  const VisionFunctions* v = vision();
  return v ? v->recognizeText(image) : std::vector<RecognizedLine>{};
}

std::shared_ptr<const EmbeddingNetwork> EmbeddingNetwork::load(const std::string& onnxPath) {
  const VisionFunctions* v = vision();
  void* handle = v ? v->loadNetwork(onnxPath) : nullptr;
  return handle ? std::make_shared<const EmbeddingNetwork>(handle) : nullptr;
}

EmbeddingNetwork::~EmbeddingNetwork() { vision()->freeNetwork(handle_); }

std::optional<std::vector<float>> EmbeddingNetwork::run(const std::vector<float>& windows, int n,
                                                        int rows, int columns) const {
  std::vector<float> out;
  if (!vision()->runNetwork(handle_, windows, n, rows, columns, out)) return std::nullopt;
  return out;
}

}  // namespace glifora::platform
