// The standard security handler of PDF, for documents that open without a
// password. Most restricted PDFs are encrypted with an empty user password
// (an owner password only forbids printing or copying): every stream, object
// streams included, is encrypted, so font dictionaries kept in object
// streams and font names in XMP metadata or embedded font programs cannot be
// read from the bytes until the streams are decrypted.
//
// Supported: RC4 of 40 to 128 bits and AES-128 (revisions 2 to 4, with
// per-object keys) and AES-256 (revisions 5 and 6), crypt filters including
// /Identity, and metadata left in clear text (/EncryptMetadata false). A
// document that needs a real user password, or another security handler,
// gives no decryptor: its streams stay unreadable and no error is raised.
// All input is untrusted: lengths are checked before bytes are read and the
// work per document and per stream is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace glifora::DosyaTarayici {

// The encryption dictionary and trailer are looked for in this many bytes at
// the end of the document, then at its start (a linearised file's first
// trailer).
inline constexpr std::size_t SIFRE_ARAMA = 1 << 20;
// A hostile file may repeat a key or an object header many times, each
// followed by something that does not parse: only the last few are tried,
// each read within a window.
inline constexpr int SIFRE_ADAYLARI = 16;
inline constexpr std::size_t SIFRE_DEGER_PENCERESI = 16 * 1024;

class PdfSifre {
 public:
  enum class Yontem { yok, rc4, aes128, aes256 };

  // The decryptor of an encrypted PDF whose user password is empty; nothing
  // for a document that is not encrypted, needs a password or uses what is
  // not supported.
  static std::optional<PdfSifre> bul(std::string_view belge);

  // The data of stream `no` `nesil` whose dictionary text is `sozluk`;
  // `veri` runs from the first data byte up to "endstream". Nothing when the
  // stream is stored in clear (cross-reference streams, /Identity, metadata
  // left in clear); otherwise the decrypted bytes, empty when they cannot be
  // decrypted.
  std::optional<std::string> akis(std::string_view sozluk, std::int64_t no, std::int64_t nesil,
                                  std::string_view veri) const;

  // How the streams without a crypt filter of their own are encrypted.
  Yontem akisYontemi() const { return akisYontemi_; }

 private:
  PdfSifre() = default;
  std::string coz(Yontem yontem, std::int64_t no, std::int64_t nesil, std::string_view veri) const;

  std::string anahtar_;  // the file key
  Yontem akisYontemi_ = Yontem::yok;
  bool metadataSifreli_ = true;
  std::map<std::string, Yontem, std::less<>> filtreler_;  // crypt filters by name
};

}  // namespace glifora::DosyaTarayici
