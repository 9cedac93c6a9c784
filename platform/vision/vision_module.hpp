// The boundary between the vision adapters and the programs that use them.
//
// Image decoding, text recognition and the embedding network need OpenCV, Tesseract, Leptonica,
// GdkPixbuf and libjxl, whose libraries (with theirs: BLAS, LAPACK, curl,
// GnuTLS, Kerberos, LDAP and more) cost every process that links them tens
// of milliseconds at start. They are therefore built into a module of their
// own that is loaded the first time a picture is read, so that a program
// that never reads one (most commands of glifora-cli, a silent start on a
// document) does not pay for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/vision/image.hpp"
#include "platform/vision/text_recognition.hpp"

namespace glifora::platform {

// The module's functions; each is the one of the same name in image.hpp and
// text_recognition.hpp.
struct VisionFunctions {
  std::optional<Image> (*decodeImage)(const std::string& path, int maxSide);
  Image (*cropImage)(const Image& image, int x, int y, int width, int height);
  std::optional<Image> (*straighten)(const Image& image, Point topLeft, Point topRight,
                                     Point bottomLeft, Point bottomRight);
  std::vector<std::uint8_t> (*greyScaled)(const Image& image, int width, int height);
  std::vector<RecognizedLine> (*recognizeText)(const Image& image);
  // The embedding network (embedding_network.hpp): a handle, or null.
  void* (*loadNetwork)(const std::string& onnxPath);
  void (*freeNetwork)(void* handle);
  bool (*runNetwork)(void* handle, const std::vector<float>& windows, int n, int rows,
                     int columns, std::vector<float>& out);
};

// The module's side of the embedding network (module/embedding_network.cpp).
void* loadNetwork(const std::string& onnxPath);
void freeNetwork(void* handle);
bool runNetwork(void* handle, const std::vector<float>& windows, int n, int rows, int columns,
                std::vector<float>& out);

}  // namespace glifora::platform

// The one symbol the module exports.
extern "C" const glifora::platform::VisionFunctions* glifora_vision_functions();
