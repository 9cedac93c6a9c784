// What a face says about itself, for a details panel: the name table's
// records, the file's format, its coverage by Unicode script and block (ICU),
// the languages fontconfig finds it supports, its OpenType layout features
// (HarfBuzz) and its variation axes and named instances (FreeType).
//
// The font is untrusted: every list is bounded, and nothing here throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/unicode_properties.hpp"

namespace glifora::platform {

struct FaceAxis {
  std::string tag;   // "wght"
  std::string name;  // "Weight"; the tag when the font names none
  double minimum = 0, defaultValue = 0, maximum = 0;  // design units
  bool operator==(const FaceAxis&) const = default;
};

struct FaceInstance {
  std::string name;  // "Bold"
  std::vector<std::pair<std::string, double>> coordinates;  // axis tag → value, in axis order
  bool operator==(const FaceInstance&) const = default;
};

// Texts are "" where the font has no such record.
struct FaceDetails {
  // Name IDs 1 and 2 (a named instance's style is its own name), 16 and 17.
  std::string family, style, typographicFamily, typographicStyle;
  std::string version;                  // ID 5
  std::string designer, designerUrl;    // IDs 9 and 12
  std::string manufacturer;             // ID 8
  std::string vendorId;                 // OS/2 achVendID, without padding
  std::string copyright;                // ID 0
  std::string licence, licenceUrl;      // IDs 13 and 14
  std::string description;              // ID 10
  std::string format;  // "TrueType", "CFF", "CFF2", "Type 1", "bitmap" or FreeType's own name
  std::optional<long> collectionIndex;  // the face's place in a collection file
  bool variable = false;
  std::int64_t fileSize = 0;
  std::int64_t glyphCount = 0;
  int unitsPerEm = 0;
  std::vector<CharacterCount> scripts;  // most characters first
  std::vector<CharacterCount> blocks;
  std::vector<std::string> languages;  // fontconfig's language tags, sorted
  std::vector<std::string> features;   // GSUB and GPOS feature tags, sorted, unique
  std::vector<FaceAxis> axes;
  std::vector<FaceInstance> instances;
  bool operator==(const FaceDetails&) const = default;
};

// The details of the face at FreeType's face index (a named instance's
// number in the upper 16 bits); nothing when the file holds no such face.
std::optional<FaceDetails> readFaceDetails(const std::string& path, long faceIndex);

}  // namespace glifora::platform
