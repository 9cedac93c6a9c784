// The font embedding: a network that maps a 64 × 192 window of lettering to
// 128 numbers, close together for windows of similar type designs. An image
// of a line becomes a 64-pixel-high strip, the strip becomes windows, and the
// windows' vectors are summed into one unit vector. A query picture gets one
// vector (sorguGom); a font gets a prototype from a few sample texts drawn in
// it (prototipler).
//
// The network is the ONNX file "fontag.onnx" among the resources, or the file
// named by FONTAG_MODEL; it is loaded once, at the first use. Without it every
// embedding is nothing and the finder works on shapes alone.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vision/embedding_network.hpp"

namespace glifora {

class FontAg {
 public:
  static constexpr std::int64_t H = 64;      // strip and window height
  static constexpr std::int64_t WIN = 192;   // window width
  static constexpr std::int64_t BOYUT = 128;  // vector length
  static const std::array<std::string_view, 5> ORNEK;  // prototype sample texts

  // An 8-bit grey image, rows from the top, 0 black.
  struct Gri {
    std::int64_t w = 0, h = 0;
    const std::uint8_t* p = nullptr;
  };
  struct Kutu {
    std::int64_t x = 0, y = 0, w = 0, h = 0;
  };
  // 64 × w values, row-major, 0 ink … 1 paper.
  struct Serit {
    std::vector<float> a;
    std::int64_t w = 0;
  };
  using Pencere = std::vector<float>;  // 64 × 192 values
  using Vektor = std::vector<float>;

  // A sample drawn in a font: the image, its ink box (nothing when blank) and
  // how many characters the font lacks.
  struct Cizim {
    std::int64_t w = 0, h = 0;
    std::vector<std::uint8_t> p;
    std::optional<Kutu> kutu;
    std::int64_t eksik = 0;
  };
  // Draws a text in font i; called from several threads at once.
  using Cizici = std::function<std::optional<Cizim>(std::size_t i, const std::string& metin)>;

  static FontAg& shared();
  explicit FontAg(std::filesystem::path modelYolu);

  // "FONTAG_MODEL" when set, else "fontag.onnx" among the resources.
  static std::filesystem::path varsayilanModel();
  // The weight of the embedding in the finder's blend: "FONTAG_PAY" as a
  // number, 1 when unset or not a number.
  static float agPay();
  // An environment value as a number; `varsayilan` when unset or not one.
  static float sayiOku(const char* deger, float varsayilan);

  // Loads the network at the first call; true when there is one.
  bool hazir();

  // The strip of the image inside the box widened by `pay` on each side.
  static std::optional<Serit> satir(const Gri& g, Kutu k, std::int64_t pay);
  static std::vector<Pencere> pencereler(const Serit& s, std::int64_t adim = 96,
                                         std::int64_t enCok = 8);
  // One 128-value vector per window, or nothing.
  std::optional<std::vector<Vektor>> gomHer(const std::vector<Pencere>& pencereler);
  // The windows' vectors summed and scaled to unit length, or nothing.
  std::optional<Vektor> gom(const std::vector<Pencere>& pencereler);
  // A query line's vector: its image and the ink box in it.
  std::optional<Vektor> sorguGom(const Gri& g, Kutu k);
  // Prototypes of n fonts, each from the sample texts drawn by `ciz`.
  std::vector<std::optional<Vektor>> prototipler(std::size_t n, const Cizici& ciz);
  // The dot product over the common length: the cosine of unit vectors.
  static float kos(const std::vector<float>& a, const std::vector<float>& b);

  FontAg(const FontAg&) = delete;
  FontAg& operator=(const FontAg&) = delete;

 private:
  std::filesystem::path modelYolu_;
  std::mutex kilit_;
  bool yuklendi_ = false;
  std::shared_ptr<const platform::EmbeddingNetwork> model_;
};

}  // namespace glifora
