/*
 * Gathers what one face of a font file says about itself through FreeType, HarfBuzz and
 * fontconfig. readFaceDetails opens the face as a ThreadFace, and read fills a single FaceDetails
 * from the FreeType face and the file's mapped bytes. The face index holds two numbers: the face's
 * place in the file in the low 16 bits, a named instance's number above them. The name records
 * must be read before variations runs, since it may replace the style. A failure to open or an
 * exception gives no record, not a partly filled one.
 */
#include "platform/face_details.hpp"

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>
#include <hb-ot.h>
#include <hb.h>

#include FT_FONT_FORMATS_H
#include FT_MULTIPLE_MASTERS_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <set>

#include "platform/character_map.hpp"
#include "platform/font_file.hpp"
#include "platform/outline_raster.hpp"
#include "platform/sfnt_names.hpp"

namespace glifora::platform {
namespace {

// However many a font claims.
constexpr std::size_t kMaxFeatures = 1024;
constexpr FT_UInt kMaxAxes = 64;
constexpr FT_UInt kMaxInstances = 1024;
constexpr std::size_t kMaxLanguages = 1024;
// Where the OS/2 table keeps the vendor's four letters.
constexpr std::size_t kOs2VendorId = 58;

// Takes the bytes from the highest down, so 0x77676874 becomes "wght". The result has four
// characters whatever the bytes are; padding spaces stay.
std::string tagText(FT_ULong tag) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += char((tag >> shift) & 0xFF);
  return s;
}

// The first call has no buffer and asks only for the length, the second fills the bytes. A
// missing, empty or unreadable table gives an empty vector, so callers need just one check.
std::vector<std::uint8_t> sfntTable(FT_Face face, std::uint32_t tag) {
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) return {};
  std::vector<std::uint8_t> bytes(length);
  if (FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length) != 0) return {};
  return bytes;
}

// Four printable letters padded with spaces (or NULs, which some fonts use).
std::string vendorId(FT_Face face) {
  const std::vector<std::uint8_t> os2 = sfntTable(face, tableTag('O', 'S', '/', '2'));
  // The last byte read is at 61, so the table needs at least 62 bytes. A missing table fails here
  // too.
  if (os2.size() < kOs2VendorId + 4) return "";
  std::string id;
  for (std::size_t i = kOs2VendorId; i < kOs2VendorId + 4; ++i) {
    const std::uint8_t c = os2[i];
    if (c == 0) break;
    // One unprintable byte drops the whole id, while a NUL merely ends it: "AB" and two NULs give
    // "AB".
    if (c < 0x20 || c > 0x7E) return "";
    id += char(c);
  }
  while (!id.empty() && id.back() == ' ') id.pop_back();
  while (!id.empty() && id.front() == ' ') id.erase(0, 1);
  return id;
}

std::string formatName(FT_Face face) {
  if (!FT_IS_SCALABLE(face)) return "bitmap";
  // FreeType calls CFF2 fonts "CFF" as well, so the table itself must be looked for before asking
  // for the format.
  if (FT_IS_SFNT(face) && !sfntTable(face, tableTag('C', 'F', 'F', '2')).empty()) return "CFF2";
  const char* format = FT_Get_Font_Format(face);
  const std::string name = format ? format : "";
  if (name == "CID Type 1") return "Type 1";
  return name;
}

bool isCollection(FT_Face face, const MappedFile& file) {
  // The signature catches a collection that holds a single face, which the count alone would miss.
  return face->num_faces > 1 || file.bytes().starts_with("ttcf");
}

std::vector<std::string> languages(FT_Face face, const std::string& path, long faceIndex) {
  std::vector<std::string> out;
  FcPattern* pattern = FcFreeTypeQueryFace(face, reinterpret_cast<const FcChar8*>(path.c_str()),
                                           unsigned(faceIndex), nullptr);
  if (!pattern) return out;
  FcLangSet* langs = nullptr;
  // The language set still belongs to the pattern and is not freed here; the pattern must live
  // until the tags have been copied out.
  if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) == FcResultMatch && langs) {
    if (FcStrSet* set = FcLangSetGetLangs(langs)) {
      if (FcStrList* list = FcStrListCreate(set)) {
        while (FcChar8* lang = FcStrListNext(list)) {
          if (out.size() == kMaxLanguages) break;
          out.emplace_back(reinterpret_cast<const char*>(lang));
        }
        FcStrListDone(list);
      }
      FcStrSetDestroy(set);
    }
  }
  FcPatternDestroy(pattern);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> layoutFeatures(const MappedFile& file, long faceIndex) {
  const std::string_view bytes = file.bytes();
  // HarfBuzz reads the mapped bytes in place, so the file must stay mapped until the blob is gone.
  // Its lengths are 32 bits, hence the cap.
  hb_blob_t* blob = hb_blob_create(bytes.data(), unsigned(std::min<std::size_t>(bytes.size(), 0xFFFFFFFFu)),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  // Only the face's place counts here: an index of 3 << 16 opens face 0.
  hb_face_t* face = hb_face_create(blob, unsigned(faceIndex & 0xFFFF));
  std::set<std::string> tags;
  for (hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
    // The feature list's length is 16 bits: at most 1,024 pages.
    hb_tag_t page[64];
    for (unsigned start = 0; tags.size() < kMaxFeatures;) {
      unsigned count = 64;
      // On return count holds the tags written, and total the length of the whole list. A list of
      // 150 is read as 64, 64 and 22. Tags repeated within a table or across both merge in the
      // set.
      const unsigned total = hb_ot_layout_table_get_feature_tags(face, table, start, &count, page);
      for (unsigned i = 0; i < count; ++i) tags.insert(tagText(page[i]));
      start += count;
      if (count == 0 || start >= total) break;
    }
  }
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  std::vector<std::string> out(tags.begin(), tags.end());
  // The limit is tested between pages, so the last page can overshoot it: 1,023 tags plus 64 new
  // ones make 1,087. The cut keeps the first in sorted order.
  if (out.size() > kMaxFeatures) out.resize(kMaxFeatures);
  return out;
}

// FreeType's 16.16 fixed point: 26214400 becomes 400.
double fixed(FT_Fixed v) { return double(v) / 65536.0; }

// Axes and named instances; the instance's own style name for `style`.
void variations(FT_Face face, long faceIndex, FaceDetails& details) {
  FT_MM_Var* mm = nullptr;
  if (!FT_HAS_MULTIPLE_MASTERS(face) || FT_Get_MM_Var(face, &mm) != 0 || !mm) return;
  details.variable = true;
  const FT_UInt axes = std::min(mm->num_axis, kMaxAxes);
  for (FT_UInt a = 0; a < axes; ++a) {
    const FT_Var_Axis& axis = mm->axis[a];
    FaceAxis out{tagText(axis.tag), sfntName(face, FT_UShort(axis.strid)), fixed(axis.minimum),
                 fixed(axis.def), fixed(axis.maximum)};
    // The name falls back from the font's own record to FreeType's name for the axis, then to the
    // tag.
    if (out.name.empty()) out.name = axis.name ? fromLatin1(axis.name) : out.tag;
    details.axes.push_back(std::move(out));
  }
  const FT_UInt instances = std::min(mm->num_namedstyles, kMaxInstances);
  for (FT_UInt i = 0; i < instances; ++i) {
    const FT_Var_Named_Style& named = mm->namedstyle[i];
    FaceInstance out{sfntName(face, FT_UShort(named.strid)), {}};
    // Uses the same capped axis count as above, so each coordinate finds its tag at the same
    // position in details.axes. That list must be empty on entry.
    for (FT_UInt a = 0; a < axes; ++a) out.coordinates.emplace_back(details.axes[a].tag, fixed(named.coords[a]));
    details.instances.push_back(std::move(out));
  }
  // Instance numbers start at 1, and 0 means none was asked for. An index of 3 << 16 takes
  // instances[2]. An unnamed instance, or one past the cap, leaves the style as read from the name
  // table.
  const FT_UInt instance = FT_UInt(faceIndex >> 16);
  if (instance >= 1 && instance <= instances && !details.instances[instance - 1].name.empty()) {
    details.style = details.instances[instance - 1].name;
  }
  FT_Done_MM_Var(threadFreeType(), mm);
}

FaceDetails read(ThreadFace& own, const std::string& path, long faceIndex) {
  FT_Face face = own.face;
  FaceDetails d;
  if (FT_IS_SFNT(face)) {
    d.family = sfntName(face, TT_NAME_ID_FONT_FAMILY);
    d.style = sfntName(face, TT_NAME_ID_FONT_SUBFAMILY);
    d.typographicFamily = sfntName(face, TT_NAME_ID_TYPOGRAPHIC_FAMILY);
    d.typographicStyle = sfntName(face, TT_NAME_ID_TYPOGRAPHIC_SUBFAMILY);
    d.version = sfntName(face, TT_NAME_ID_VERSION_STRING);
    d.designer = sfntName(face, TT_NAME_ID_DESIGNER);
    d.designerUrl = sfntName(face, TT_NAME_ID_DESIGNER_URL);
    d.manufacturer = sfntName(face, TT_NAME_ID_MANUFACTURER);
    d.copyright = sfntName(face, TT_NAME_ID_COPYRIGHT);
    d.licence = sfntName(face, TT_NAME_ID_LICENSE);
    d.licenceUrl = sfntName(face, TT_NAME_ID_LICENSE_URL);
    d.description = sfntName(face, TT_NAME_ID_DESCRIPTION);
    d.vendorId = vendorId(face);
  } else {
    // Without a name table there are only FreeType's two strings; the other texts stay empty.
    d.family = fromLatin1(face->family_name);
    d.style = fromLatin1(face->style_name);
  }
  d.format = formatName(face);
  if (isCollection(face, *own.file)) d.collectionIndex = faceIndex & 0xFFFF;
  d.fileSize = std::int64_t(own.file->bytes().size());
  d.glyphCount = face->num_glyphs;
  d.unitsPerEm = face->units_per_EM;
  // Both counts below come from this one list, so scripts and blocks cover the same characters.
  const std::vector<char32_t> characters = mappedCharacters(face);
  d.scripts = countScripts(characters);
  d.blocks = countBlocks(characters);
  d.features = layoutFeatures(*own.file, faceIndex);
  variations(face, faceIndex, d);
  // Last: fontconfig may change the face's selected cmap and size.
  d.languages = languages(face, path, faceIndex);
  return d;
}

}  // namespace

std::optional<FaceDetails> readFaceDetails(const std::string& path, long faceIndex) {
  try {
    // FreeType takes a negative index as a question about the file, not as a face to open.
    if (faceIndex < 0) return std::nullopt;
    ThreadFace own(path, faceIndex);
    if (!own.face) return std::nullopt;
    return read(own, path, faceIndex);
  } catch (...) {
    // Memory running out on a hostile font fails this face alone.
    return std::nullopt;
  }
}

}  // namespace glifora::platform
