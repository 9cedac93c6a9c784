// One face of an OpenType collection (.ttc, .otc) as a font file of its own.
//
// A collection's faces share one file and often share tables; a consumer that
// takes font files whole (a web view's @font-face) would hold the whole
// collection for every face it shows, and show only its first face. The face
// is rebuilt as a plain sfnt: its table directory with the tables it names,
// each copied to a 4-byte aligned offset and zero-padded, the directory's
// checksums recomputed and 'head' checkSumAdjustment set for the new file.
//
// The bytes are untrusted: every offset and length is checked against the
// input before it is read; what does not hold together gives nothing.
// Nothing here uses a font library.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glifora::platform {

// The PostScript name (name ID 6) of each face of a collection, in the
// collection's order, read as FreeType reads it: the Windows English (US)
// record first, else the Mac Roman one, up to the first character that a
// PostScript name cannot hold. "" for a face without one. Empty when the
// bytes are not a collection.
std::vector<std::string> collectionPostScriptNames(std::string_view collection);

// Face `index` of a collection as a standalone font; nothing when the bytes
// are not a collection, the index is out of range or the face's tables do
// not lie within the bytes.
std::optional<std::string> collectionFace(std::string_view collection, std::size_t index);

// The one face of the collection with this PostScript name as a standalone
// font; nothing when no face, or more than one, has it.
std::optional<std::string> collectionFaceNamed(std::string_view collection,
                                               std::string_view postScriptName);

}  // namespace glifora::platform
