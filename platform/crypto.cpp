/*
 * Computes digests and runs AES-CBC and RC4 over whole strings in memory through OpenSSL's EVP
 * interface. Each call makes its own context, freed on every return path by its smart pointer;
 * only the RC4 cipher is shared between calls. Failures come back as values: an empty string from
 * the digests and RC4, no value from AES. Output produced before a failure is dropped, never
 * returned in part.
 */
#include "platform/crypto.hpp"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <memory>

namespace glifora::platform::crypto {
namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Hashes the parts as one run of bytes with nothing between them: {"ab", "c"} and {"abc"} give the
// same digest. A caller that must tell such splits apart has to add lengths or separators itself.
// The result is raw bytes, not hex.
std::string digest(const EVP_MD* md, std::initializer_list<std::string_view> parts) {
  DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || !md || EVP_DigestInit_ex(context.get(), md, nullptr) != 1) return {};
  for (std::string_view part : parts) {
    if (EVP_DigestUpdate(context.get(), part.data(), part.size()) != 1) return {};
  }
  std::string out(static_cast<std::size_t>(EVP_MD_get_size(md)), '\0');
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(out.data()), &length) != 1)
    return {};
  out.resize(length);
  return out;
}

std::optional<std::string> aesCbc(bool encrypt, std::string_view key, std::string_view iv,
                                  std::string_view data) {
  // The key length alone picks the cipher: 16 bytes for AES-128, 32 for AES-256. Any other length,
  // 24 included, is refused below.
  const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                             : key.size() == 32 ? EVP_aes_256_cbc()
                                                : nullptr;
  // Whole blocks only, because padding is switched off below. Empty data passes and gives an empty
  // string, which is not the same as no value.
  if (!cipher || iv.size() != 16 || data.size() % 16 != 0) return std::nullopt;
  CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, bytes(key), bytes(iv),
                                    encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Without this, encrypting would append a padding block and decrypting would check and strip
  // one. Callers do their own padding, and 32 bytes in give 32 bytes out.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  std::string out(data.size() + 16, '\0');
  int written = 0, last = 0;
  auto* target = reinterpret_cast<unsigned char*>(out.data());
  // EVP_CipherUpdate takes an int length: feed large data in pieces.
  constexpr std::size_t piece = std::size_t(1) << 30;
  // The context carries the chaining from piece to piece, so the cuts don't show in the output. A
  // piece is 2^30 bytes, a multiple of 16 that fits an int; 2.5 GiB goes through as 1, 1 and 0.5
  // GiB.
  for (std::size_t at = 0; at < data.size(); at += piece) {
    const int n = static_cast<int>(std::min(piece, data.size() - at));
    int produced = 0;
    if (EVP_CipherUpdate(context.get(), target + written, &produced, bytes(data) + at, n) != 1)
      return std::nullopt;
    written += produced;
  }
  if (EVP_CipherFinal_ex(context.get(), target + written, &last) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace

std::string md5(std::initializer_list<std::string_view> parts) { return digest(EVP_md5(), parts); }

// Takes 256, 384 or 512; any other width gives an empty string, as a failed digest does.
std::string sha2(int bits, std::initializer_list<std::string_view> parts) {
  const EVP_MD* md = bits == 256   ? EVP_sha256()
                     : bits == 384 ? EVP_sha384()
                     : bits == 512 ? EVP_sha512()
                                   : nullptr;
  return md ? digest(md, parts) : std::string();
}

// RC4 lives in OpenSSL 3's legacy provider. It is loaded into a library
// context of its own, once, so that what the default context offers to
// other users of libcrypto in the process stays as it was.
std::string rc4(std::string_view key, std::string_view data) {
  // Members are initialised in the order written and each needs the one before, so keep that
  // order. A null is passed down: without the legacy provider, `cipher` ends up null.
  struct Legacy {
    OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
    OSSL_PROVIDER* provider = context ? OSSL_PROVIDER_load(context, "legacy") : nullptr;
    EVP_CIPHER* cipher = provider ? EVP_CIPHER_fetch(context, "RC4", nullptr) : nullptr;
  };
  // C++ runs this initialisation once even when threads arrive together. A failed load is kept as
  // well, so later calls return empty without trying again.
  static const Legacy legacy;  // kept for the life of the process
  if (!legacy.cipher || key.empty() || key.size() > 256) return {};
  CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // Three steps in this order: choose the cipher without a key, set the key length, then give the
  // key. The key is read at the length then in force, so giving it earlier would use the cipher's
  // default length.
  if (!context ||
      EVP_CipherInit_ex2(context.get(), legacy.cipher, nullptr, nullptr, 1, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_key_length(context.get(), static_cast<int>(key.size())) != 1 ||
      EVP_CipherInit_ex2(context.get(), nullptr, bytes(key), nullptr, 1, nullptr) != 1) {
    return {};
  }
  std::string out(data.size(), '\0');
  auto* target = reinterpret_cast<unsigned char*>(out.data());
  constexpr std::size_t piece = std::size_t(1) << 30;  // EVP takes int lengths
  // RC4 gives one byte for each byte taken, so input and output share the offset `at`. Its
  // keystream is XORed with the data, so the same call both encrypts and decrypts.
  for (std::size_t at = 0; at < data.size(); at += piece) {
    int produced = 0;
    const int n = static_cast<int>(std::min(piece, data.size() - at));
    if (EVP_CipherUpdate(context.get(), target + at, &produced, bytes(data) + at, n) != 1)
      return {};
  }
  return out;
}

std::optional<std::string> aesCbcEncrypt(std::string_view key, std::string_view iv,
                                         std::string_view data) {
  return aesCbc(true, key, iv, data);
}

std::optional<std::string> aesCbcDecrypt(std::string_view key, std::string_view iv,
                                         std::string_view data) {
  return aesCbc(false, key, iv, data);
}

}  // namespace glifora::platform::crypto
