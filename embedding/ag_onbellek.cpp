#include "embedding/ag_onbellek.hpp"

#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "library/kutuphane.hpp"
#include "platform/file_lock.hpp"
#include "platform/regular_file.hpp"
#include "platform/stored_file.hpp"
#include "platform/utf8.hpp"

namespace glifora {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t VEKTOR_BAYT = AgOnbellek::BOYUT * 4;

std::uint32_t u32(std::string_view b, std::size_t i) {
  // Read as unsigned char, since a byte such as 0xFF in a signed char would widen to a negative
  // number.
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + i);
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

void u32Ekle(std::string& out, std::uint32_t x) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((x >> (8 * k)) & 0xFF);
}

}  // namespace

AgOnbellek::AgOnbellek(fs::path url) : url_(std::move(url)) {
  if (auto dosya = platform::readStoredFile(url_.string())) {
    kimlik_ = dosya->identity;
    oku(dosya->bytes);
  }
}

AgOnbellek AgOnbellek::baytlardan(std::string_view baytlar) {
  AgOnbellek o;
  o.oku(baytlar);
  return o;
}

void AgOnbellek::oku(std::string_view b) {
  if (b.size() < 8 || u32(b, 0) != IMZA) return;
  const std::uint32_t n = u32(b, 4);
  std::size_t i = 8;
  for (std::uint32_t e = 0; e < n; ++e) {
    // The count n is only an upper bound: the loop also ends where the bytes do. i never passes
    // b.size(), so the subtraction cannot wrap.
    if (b.size() - i < 4) break;
    const std::uint32_t L = u32(b, i);
    i += 4;
    if (b.size() - i < std::size_t{L} + VEKTOR_BAYT) break;
    // Different damaged keys may become equal here; the later entry then wins.
    std::string anahtar = duzgunUtf8(b.substr(i, L));
    i += L;
    Vektor vektor(BOYUT);
    for (std::size_t k = 0; k < BOYUT; ++k) {
      const std::uint32_t bit = u32(b, i + 4 * k);
      std::memcpy(&vektor[k], &bit, 4);
    }
    i += VEKTOR_BAYT;
    v_.insert_or_assign(std::move(anahtar), std::move(vektor));
  }
}

fs::path AgOnbellek::varsayilanYer(const fs::path& destek) {
  if (const char* yer = std::getenv("FONTAG_ONBELLEK"); yer && *yer) return yer;
  return destek / "agvektor.bin";
}

std::string AgOnbellek::anahtar(const Yuz& yuz) {
  std::error_code ec;
  const auto boyut = fs::file_size(yuz.yol, ec);
  return yuz.yol + "|" + yuz.ps + "|" + std::to_string(ec ? 0 : boyut);
}

const AgOnbellek::Vektor* AgOnbellek::bul(const std::string& anahtar) const {
  const auto it = v_.find(anahtar);
  return it == v_.end() ? nullptr : &it->second;
}

void AgOnbellek::koy(std::string anahtar, Vektor vektor) {
  // The file stores no length per vector, so a shorter one is filled with zeros and a longer one
  // cut to BOYUT.
  vektor.resize(BOYUT);
  v_.insert_or_assign(std::move(anahtar), std::move(vektor));
  degisti_ = true;
}

std::string AgOnbellek::baytlar() const {
  std::string out;
  // The 64 bytes per key are only room reserved ahead; longer keys make the string grow.
  out.reserve(8 + v_.size() * (4 + 64 + VEKTOR_BAYT));
  u32Ekle(out, IMZA);
  u32Ekle(out, static_cast<std::uint32_t>(v_.size()));
  for (const auto& [anahtar, vektor] : v_) {
    u32Ekle(out, static_cast<std::uint32_t>(anahtar.size()));
    out += anahtar;
    for (float f : vektor) {
      std::uint32_t bit;
      std::memcpy(&bit, &f, 4);
      u32Ekle(out, bit);
    }
  }
  return out;
}

void AgOnbellek::kaydet(const std::set<std::string>* tut) {
  if (!degisti_) return;
  // Other processes (the window, the command line) fill the same file: what
  // they stored since it was read joins ours before ours is written. A key's
  // vector is the same whoever computed it, so ours stand where both have one.
  platform::FileLock kilit((url_.parent_path() / Kutuphane::KILIT).string());
  const std::string yol = url_.string();
  if (platform::fileIdentity(yol) != kimlik_) {
    if (auto dosya = platform::readStoredFile(yol)) {
      AgOnbellek diger = baytlardan(dosya->bytes);
      for (auto& [anahtar, vektor] : diger.v_) v_.try_emplace(anahtar, std::move(vektor));
    }
  }
  if (tut) std::erase_if(v_, [&](const auto& girdi) { return !tut->contains(girdi.first); });
  if (platform::writeFileAtomically(yol, baytlar())) kimlik_ = platform::fileIdentity(yol);
  degisti_ = false;
}

}  // namespace glifora
