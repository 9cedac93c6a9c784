// The embedding cache reader: whatever the bytes, it keeps what it can read,
// and what it keeps writes back to bytes that read the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "embedding/ag_onbellek.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using glifora::AgOnbellek;
  const AgOnbellek o =
      AgOnbellek::baytlardan(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& [anahtar, vektor] : o.v()) {
    if (vektor.size() != AgOnbellek::BOYUT) std::abort();
  }
  const AgOnbellek geri = AgOnbellek::baytlardan(o.baytlar());
  if (geri.v().size() != o.v().size()) std::abort();
  for (const auto& [anahtar, vektor] : o.v()) {
    const auto* v = geri.bul(anahtar);
    if (!v || std::memcmp(v->data(), vektor.data(), vektor.size() * sizeof(float)) != 0) std::abort();
  }
  return 0;
}
