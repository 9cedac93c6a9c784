// The network inside the vision module: OpenCV's DNN reads the ONNX file.
#include <memory>
#include <mutex>
#include <opencv2/dnn.hpp>

#include "platform/vision/vision_module.hpp"

namespace glifora::platform {

// Loads an ONNX network, runs batches of windows through it on the CPU and frees it, behind an
// opaque handle the caller owns. Runs on one handle may come from several threads, but freeNetwork
// must wait until the last has returned. OpenCV's exceptions end here as null or false.
struct LoadedNetwork {
  cv::dnn::Net net;
  std::mutex lock;  // one forward pass at a time on a net
};

void* loadNetwork(const std::string& onnxPath) {
  try {
    auto loaded = std::make_unique<LoadedNetwork>();
    loaded->net = cv::dnn::readNetFromONNX(onnxPath);
    if (loaded->net.empty()) return nullptr;
    loaded->net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    loaded->net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
    return loaded.release();
  } catch (const cv::Exception&) {
    return nullptr;
  }
}

void freeNetwork(void* handle) { delete static_cast<LoadedNetwork*>(handle); }

bool runNetwork(void* handle, const std::vector<float>& windows, int n, int rows, int columns,
                std::vector<float>& out) {
  auto* loaded = static_cast<LoadedNetwork*>(handle);
  // With n = 3, rows = 2 and columns = 4, exactly 24 floats must come in, since the Mat below
  // reads them in place without checking.
  if (n < 1 || windows.size() != std::size_t(n) * rows * columns) return false;
  try {
    const int shape[] = {n, 1, rows, columns};
    const cv::Mat input(4, shape, CV_32F, const_cast<float*>(windows.data()));
    // Held until the result is copied out, so no other thread's input or pass comes between.
    std::lock_guard guard(loaded->lock);
    loaded->net.setInput(input, "x");
    cv::Mat result = loaded->net.forward("e");
    if (result.empty() || result.size[0] != n) return false;
    // One row per window: n × 8 × 4 becomes n × 32, laid end to end in `out`.
    result = result.reshape(1, n);
    if (result.type() != CV_32F) result.convertTo(result, CV_32F);
    if (!result.isContinuous()) result = result.clone();
    out.assign(result.ptr<float>(), result.ptr<float>() + result.total());
    return true;
  } catch (const cv::Exception&) {
    return false;
  }
}

}  // namespace glifora::platform
