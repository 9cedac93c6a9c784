// A trained network that maps windows of text to vectors, run on the CPU by
// OpenCV's DNN module from an ONNX file. Input "x" of shape
// [n, 1, rows, columns], output "e" of shape [n, k].
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glifora::platform {

class EmbeddingNetwork {
 public:
  // Nothing when the file cannot be read as a network (or the vision module
  // is missing).
  static std::shared_ptr<const EmbeddingNetwork> load(const std::string& onnxPath);

  // The output rows for n windows of rows × columns floats, one after the
  // other: n × k floats with k the output length, or nothing on failure.
  // Safe to call from several threads at once (runs are serialised).
  std::optional<std::vector<float>> run(const std::vector<float>& windows, int n, int rows,
                                        int columns) const;

  explicit EmbeddingNetwork(void* handle) : handle_(handle) {}
  ~EmbeddingNetwork();
  EmbeddingNetwork(const EmbeddingNetwork&) = delete;
  EmbeddingNetwork& operator=(const EmbeddingNetwork&) = delete;

 private:
  void* handle_;  // owned by the vision module
};

}  // namespace glifora::platform
