// Glifora as the opener of design documents. When it is the default
// application of a document group, a double-clicked document starts Glifora,
// which activates the document's fonts and then hands the document on to the
// application that would otherwise open it: the group's Adobe application
// when it is installed, else the first other application the desktop has for
// the file's type. Glifora never hands a document to itself.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace glifora {

// One kind of design document: the extensions and MIME types it comes in
// and the desktop id (without ".desktop") of the Adobe application that
// makes it.
struct BelgeGrubu {
  std::string tur, ad;
  std::vector<std::string> uzantilar, tipler;
  std::string adobe;
};

// The groups, in the order the settings show them ("ps", "ai", "id").
const std::vector<BelgeGrubu>& gruplar();

// Glifora's own desktop id.
extern const char* const KENDI_KIMLIGI;

// The desktop id of the application to hand the document to: the group's
// Adobe application (by the lower-cased extension) when it is installed,
// else the first application that can open the file other than Glifora;
// nothing when there is none (or the file's type cannot be told).
std::optional<std::string> adobeUygulamasi(const std::string& yol);

// Opens each document with its application (adobeUygulamasi); documents
// without one are skipped. Launches are not awaited.
void adobedeAc(const std::vector<std::string>& yollar);

// One object per group, in table order: {"tur", "ad", "acik", "simdiki",
// "adobeVar"}. "acik": Glifora is the default application of the group's
// first MIME type; "simdiki": that default's display name, "" when the type
// is unknown here or has none; "adobeVar": the Adobe application is
// installed.
nlohmann::json aciciDurumu();

// Makes Glifora (acik) or the group's usual application (not acik) the
// default opener of each MIME type of the group that this system knows. An
// unknown `tur` changes nothing. Synchronous; the caller reports completion.
void aciciYaz(const std::string& tur, bool acik);

// Why the group's opener is not what was asked for after `aciciYaz`
// (Turkish, for the page); nothing when it is, or the group is unknown.
std::optional<std::string> aciciRetNedeni(const std::string& tur, bool acik);

}  // namespace glifora
