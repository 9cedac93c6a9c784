// The library's plain records and their JSON form under Turkish keys.
//
// Reading differs by record and decides what survives a damaged file: a face
// (Yuz) and an active entry (Etkin) are strict, a settings object (Ayarlar)
// and a collection (Koleksiyon) are lenient key by key.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace glifora {

// One face of one font file; `id` equals its position in the index.
struct Yuz {
  std::int64_t id = 0;
  std::string kok;    // library folder as listed in the settings
  std::string grup;   // first-level subfolder holding the file, or ""
  std::string aile;   // never empty
  std::string stil;   // never empty
  std::string ps;     // PostScript name, untrimmed
  std::string tamAd;  // full name, trimmed; may be ""
  std::string yol;    // absolute path of the file
  std::string tr;     // "tam", "kısmi" or "yok"
  std::string eksik;  // missing Turkish letters in TR_HARFLER order
  std::string tur;    // "mono", "simge", "sans", "serif", "yazi" ("yazi?" only inside a scan)
  bool ttc = false;
  std::int64_t boyut = 0;   // bytes; 0 when unknown
  double zaman = 0;         // modification time, seconds since 1970; 0 when unknown
  std::optional<bool> silindi;  // true for a tombstone; absent on live faces
  // Optional: "" is absent.
  std::string tipAile;  // the typographic family (name ID 16), trimmed, when the font has one
  std::string tipStil;  // its typographic subfamily (ID 17) with it; none for named instances
  std::string ornek;    // a sample in the face's own script when it cannot draw Latin text
  std::string yazi;     // that script's ISO 15924 code ("Cyrl", "Zsym" for symbols)

  bool olu() const { return silindi.value_or(false); }
  bool operator==(const Yuz&) const = default;
};

// One activated face.
struct Etkin {
  std::string yontem;  // "kayit" or "kopya"
  std::string yol;     // the file that is actually active
  std::optional<std::string> kaynak;  // the library file it came from

  const std::string& kaynakYol() const { return kaynak ? *kaynak : yol; }
  bool operator==(const Etkin&) const = default;
};

using EtkinHaritasi = std::map<std::int64_t, Etkin>;

// Library folder as listed in the settings → mount point of the file system
// that held it at the last scan that reached it.
using BaglamaHaritasi = std::map<std::string, std::string>;

struct Koleksiyon {
  std::string ad;
  std::string renk;
  std::vector<std::string> aileler;
  bool operator==(const Koleksiyon&) const = default;
};

struct Ayarlar {
  std::vector<std::string> klasorler;
  std::string yontem = "kayit";
  bool cikistaKapat = false;
  std::vector<std::string> yildiz;
  std::vector<Koleksiyon> koleksiyonlar;
  std::vector<std::string> son;
  std::map<std::string, std::string> arayuz;
  std::string dil;
  bool operator==(const Ayarlar&) const = default;
};

// JSON coding. The decoders return nothing when a strict record is invalid.
nlohmann::json yuzJson(const Yuz&);
std::optional<Yuz> yuzOku(const nlohmann::json&);
nlohmann::json etkinJson(const Etkin&);
std::optional<Etkin> etkinOku(const nlohmann::json&);
nlohmann::json koleksiyonJson(const Koleksiyon&);
Koleksiyon koleksiyonOku(const nlohmann::json&);
nlohmann::json ayarlarJson(const Ayarlar&);
Ayarlar ayarlarOku(const nlohmann::json&);

// Whole stored files. Decoders return nothing when the text cannot be decoded
// as a whole; keys of the active set that are not decimal integers are dropped.
std::string dizinMetni(const std::vector<Yuz>&);
// Bytes past the end of the index text that its parser may read.
inline constexpr std::size_t DIZIN_DOLGUSU = 64;
// `kapasite`: how many bytes may be read from `metin.data()` on (at least
// DIZIN_DOLGUSU more than its size saves a copy of the text).
std::optional<std::vector<Yuz>> dizinOku(std::string_view metin, std::size_t kapasite = 0);
std::string etkinMetni(const EtkinHaritasi&);
std::optional<EtkinHaritasi> etkinHaritasiOku(std::string_view metin);
std::string ayarlarMetni(const Ayarlar&);
std::optional<Ayarlar> ayarlarMetniOku(std::string_view metin);
std::string baglamaMetni(const BaglamaHaritasi&);
std::optional<BaglamaHaritasi> baglamaHaritasiOku(std::string_view metin);

}  // namespace glifora
