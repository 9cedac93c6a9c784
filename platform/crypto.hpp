// Digests and ciphers over OpenSSL's libcrypto, as the standard security
// handler of PDF needs them: MD5, SHA-256/384/512, RC4 and AES in CBC mode.
// Byte strings in, byte strings out; no OpenSSL type crosses this header.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace glifora::platform::crypto {

// MD5 of the pieces one after another (16 bytes).
std::string md5(std::initializer_list<std::string_view> parts);
// SHA-2 of `bits` 256, 384 or 512 over the pieces (bits / 8 bytes); empty for
// any other width.
std::string sha2(int bits, std::initializer_list<std::string_view> parts);

// RC4 of the data under a key of 1 to 256 bytes (encryption and decryption
// are the same); empty for a key of another length or when libcrypto
// cannot provide the cipher.
std::string rc4(std::string_view key, std::string_view data);

// AES-CBC (a key of 16 or 32 bytes, a 16-byte `iv`) over whole 16-byte
// blocks, without padding. Nothing for other lengths or when the cipher
// cannot run.
std::optional<std::string> aesCbcEncrypt(std::string_view key, std::string_view iv,
                                         std::string_view data);
std::optional<std::string> aesCbcDecrypt(std::string_view key, std::string_view iv,
                                         std::string_view data);

}  // namespace glifora::platform::crypto
