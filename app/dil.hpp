// Interface language: the choice between Turkish and English and the
// translation of the few texts the program shows itself.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace glifora {

// The program's name as the interface writes it.
inline constexpr const char* AD = "Glifora";

// Turkish case suffixes the texts attach to a name, after an apostrophe.
enum class Hal { Belirtme /* -(y)ı: "Glifora'yı" */, Ayrilma /* -dan: "Glifora'dan" */ };

// `ad` with the suffix of `hal` in harmony with the name's last vowel (and,
// for -dan, its last sound): "Glifora'yı", "Glifora'dan", "Fontek'i",
// "Fontek'ten".
std::string adEki(const std::string& ad, Hal hal);

// True when native texts are shown in English. Main thread only.
extern bool ARAYUZ_EN;
// Turkish text → English text. A key holding "%s" (any text) or "%d" (a
// number) is a pattern: a text it matches is shown in English with the
// matched parts put into the English form's placeholders, in order.
extern const std::map<std::string, std::string> EN_METIN;

// "tr" or "en" for the settings' `dil`: the setting itself when it is one of
// them, else from the preferred languages (lower-cased, a Turkish entry
// anywhere wins) and the region.
std::string etkinDil(const std::string& dil, const std::vector<std::string>& tercihler,
                     const std::string& bolge);
// The same with the user's language settings.
std::string etkinDil(const std::string& dil);

// The text to show: its English form when the interface is English and the
// table has one (or a pattern of the table matches it), else the text itself.
std::string L(const std::string& metin);

}  // namespace glifora
