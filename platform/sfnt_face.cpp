/*
 * Parses the bytes of a font collection by hand and writes one face back out as a single font.
 * faceOffsets locates the face directories and readFace turns one into a Face whose table ranges
 * are already bounds-checked. Both public paths build on that Face: postScriptName reads a name
 * from it, collectionFace copies its tables into a new string. Choosing by name lists the names
 * first and uses the position found as the face index. No state is kept between calls, so each one
 * parses the bytes again.
 */
#include "platform/sfnt_face.hpp"

#include <algorithm>
#include <cstdint>

namespace glifora::platform {

namespace {

// Takes an array of five chars, a four-letter literal with its terminator. The byte casts keep a
// negative char from spreading its sign over the other bytes; tag("head") gives 0x68656164.
constexpr std::uint32_t tag(const char (&t)[5]) {
  return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
         (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

constexpr std::size_t COLLECTION_HEADER = 12;  // tag, version, face count
constexpr std::size_t FONT_HEADER = 12;        // sfnt version, table count, search fields
constexpr std::size_t TABLE_RECORD = 16;
constexpr std::size_t HEAD_ADJUSTMENT = 8;     // offset of checkSumAdjustment in 'head'
constexpr std::uint32_t CHECKSUM_MAGIC = 0xB1B0AFBA;

// Big-endian reads within the bytes; callers check the range first.
std::uint16_t u16(std::string_view b, std::size_t at) {
  return std::uint16_t((std::uint8_t(b[at]) << 8) | std::uint8_t(b[at + 1]));
}
std::uint32_t u32(std::string_view b, std::size_t at) {
  return (std::uint32_t(u16(b, at)) << 16) | u16(b, at + 2);
}
void put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = char(v >> 8);
  b[at + 1] = char(v);
}
void put32(std::string& b, std::size_t at, std::uint32_t v) {
  put16(b, at, std::uint16_t(v >> 16));
  put16(b, at + 2, std::uint16_t(v));
}

// Compares the length with what is left after the offset instead of adding the two, so nothing can
// wrap: for 20 bytes, offset 10 and length 0xFFFFFFFF, the second test is 0xFFFFFFFF <= 10 and
// fails.
bool within(std::string_view b, std::uint64_t offset, std::uint64_t length) {
  return offset <= b.size() && length <= b.size() - offset;
}

// The sum of the big-endian 32-bit words of the bytes, zero-padded.
std::uint32_t checksum(std::string_view b) {
  std::uint32_t sum = 0;
  std::size_t i = 0;
  for (; i + 4 <= b.size(); i += 4) sum += u32(b, i);
  // One to three bytes are left over. For 00 00 00 01 80 the loop adds 1 and this adds 0x80000000,
  // the tail filling the word from its high end.
  if (i < b.size()) {
    char last[4] = {0, 0, 0, 0};
    std::copy(b.begin() + static_cast<std::ptrdiff_t>(i), b.end(), last);
    sum += u32(std::string_view(last, 4), 0);
  }
  return sum;
}

// The offset counts from the start of the collection, not from the face's directory, which is how
// faces can share a table.
struct Table {
  std::uint32_t tag;
  std::uint32_t offset;
  std::uint32_t length;
};

struct Face {
  std::uint32_t version;
  std::vector<Table> tables;  // each lies within the collection
};

// The offsets of the collection's faces; empty when it is not a collection.
std::vector<std::uint32_t> faceOffsets(std::string_view b) {
  if (b.size() < COLLECTION_HEADER || u32(b, 0) != tag("ttcf")) return {};
  std::uint64_t count = u32(b, 8);
  // Must come before the vector is sized: the count is read from the input, and this bounds it by
  // the bytes present. The offsets themselves are checked later, in readFace.
  if (!within(b, COLLECTION_HEADER, count * 4)) return {};
  std::vector<std::uint32_t> offsets(count);
  for (std::size_t i = 0; i < count; ++i) offsets[i] = u32(b, COLLECTION_HEADER + 4 * i);
  return offsets;
}

std::optional<Face> readFace(std::string_view b, std::uint32_t offset) {
  if (!within(b, offset, FONT_HEADER)) return std::nullopt;
  Face face{u32(b, offset), {}};
  std::size_t count = u16(b, offset + 4);
  if (!within(b, std::uint64_t(offset) + FONT_HEADER, std::uint64_t(count) * TABLE_RECORD)) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t r = offset + FONT_HEADER + i * TABLE_RECORD;
    // The record's checksum at r + 4 is skipped, as collectionFace computes each one anew.
    Table t{u32(b, r), u32(b, r + 8), u32(b, r + 12)};
    if (!within(b, t.offset, t.length)) return std::nullopt;
    face.tables.push_back(t);
  }
  return face;
}

// Returns the first match, the same one collectionFace keeps when a tag is repeated. The pointer
// is into face.tables and lasts only as long as that vector is unchanged.
const Table* find(const Face& face, std::uint32_t t) {
  for (const Table& table : face.tables) {
    if (table.tag == t) return &table;
  }
  return nullptr;
}

// What FreeType keeps of a PostScript name: printable ASCII without the
// PostScript delimiters.
bool postScriptChar(unsigned c) {
  return c > 32 && c < 127 && c != '[' && c != ']' && c != '(' && c != ')' && c != '{' &&
         c != '}' && c != '<' && c != '>' && c != '/' && c != '%';
}

std::string postScriptName(std::string_view b, const Face& face) {
  const Table* name = find(face, tag("name"));
  if (!name || name->length < 6) return "";
  std::string_view n = b.substr(name->offset, name->length);
  std::size_t count = u16(n, 2);
  std::size_t strings = u16(n, 4);
  if (!within(n, 6, count * 12)) return "";
  std::optional<std::string_view> windows, mac;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t r = 6 + i * 12;
    std::uint16_t platform = u16(n, r), encoding = u16(n, r + 2), language = u16(n, r + 4);
    std::uint16_t id = u16(n, r + 6), length = u16(n, r + 8), offset = u16(n, r + 10);
    if (id != 6 || length == 0 || !within(n, std::uint64_t(strings) + offset, length)) continue;
    std::string_view text = n.substr(strings + offset, length);
    // A later matching record replaces an earlier one. Empty and out-of-range records were skipped
    // above, so they cannot displace a usable name.
    if (platform == 3 && encoding == 1 && language == 0x409) windows = text;
    if (platform == 1 && encoding == 0 && language == 0) mac = text;
  }
  std::string out;
  // A Windows record rules out the Mac one even if its first character is refused and the result
  // is "".
  if (windows) {
    // Two bytes per character, high byte first: 00 41 adds "A", a nonzero high byte ends the name,
    // and an odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < windows->size(); i += 2) {
      if ((*windows)[i] != 0 || !postScriptChar(std::uint8_t((*windows)[i + 1]))) break;
      out += (*windows)[i + 1];
    }
  } else if (mac) {
    for (char c : *mac) {
      if (!postScriptChar(std::uint8_t(c))) break;
      out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> collectionPostScriptNames(std::string_view collection) {
  std::vector<std::string> names;
  for (std::uint32_t offset : faceOffsets(collection)) {
    auto face = readFace(collection, offset);
    // An unreadable face still gets an entry, so positions in the list stay equal to face indexes;
    // collectionFaceNamed relies on this.
    names.push_back(face ? postScriptName(collection, *face) : "");
  }
  return names;
}

std::optional<std::string> collectionFace(std::string_view b, std::size_t index) {
  std::vector<std::uint32_t> offsets = faceOffsets(b);
  if (index >= offsets.size()) return std::nullopt;
  auto face = readFace(b, offsets[index]);
  if (!face) return std::nullopt;

  // Sorted by tag, as the directory must be; a tag listed twice counts once.
  std::vector<Table> tables = face->tables;
  // The sort has to be stable: unique keeps the first of equal tags, which must be the one listed
  // first in the directory, as in find.
  std::stable_sort(tables.begin(), tables.end(),
                   [](const Table& x, const Table& y) { return x.tag < y.tag; });
  tables.erase(std::unique(tables.begin(), tables.end(),
                           [](const Table& x, const Table& y) { return x.tag == y.tag; }),
               tables.end());

  // A face never needs more bytes than the whole collection holds; tables
  // that overlap over and over would make it so.
  std::uint64_t size = FONT_HEADER + tables.size() * TABLE_RECORD;
  // Rounds each length up to a multiple of 4, so 5 becomes 8. The 64-bit sum keeps lengths near
  // 2^32 from wrapping to a small size.
  for (const Table& t : tables) size += (std::uint64_t(t.length) + 3) & ~std::uint64_t(3);
  if (size > b.size() + FONT_HEADER + tables.size() * TABLE_RECORD) return std::nullopt;

  std::string out(size, '\0');
  std::size_t count = tables.size();
  // Finds the largest power of two not above the count for the directory's search fields. Ten
  // tables give power 8 and log 3, so the fields hold 128, 3 and 160 - 128 = 32.
  std::size_t power = 1, log = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  put32(out, 0, face->version);
  put16(out, 4, std::uint16_t(count));
  put16(out, 6, std::uint16_t(power * TABLE_RECORD));
  put16(out, 8, std::uint16_t(log));
  put16(out, 10, std::uint16_t(count * TABLE_RECORD - power * TABLE_RECORD));

  std::size_t at = FONT_HEADER + count * TABLE_RECORD;
  // Stays empty when there is no 'head' or it is too short to hold the adjustment; the last step
  // is then skipped.
  std::optional<std::size_t> head;
  for (std::size_t i = 0; i < count; ++i) {
    const Table& t = tables[i];
    std::copy_n(b.data() + t.offset, t.length, out.data() + at);
    if (t.tag == tag("head") && t.length >= HEAD_ADJUSTMENT + 4) {
      head = at;
      put32(out, at + HEAD_ADJUSTMENT, 0);  // the table's checksum counts it as 0
    }
    std::size_t r = FONT_HEADER + i * TABLE_RECORD;
    put32(out, r, t.tag);
    // Taken from the copy in out, after the adjustment is zeroed, not from the collection's bytes.
    put32(out, r + 4, checksum(std::string_view(out).substr(at, t.length)));
    put32(out, r + 8, std::uint32_t(at));
    put32(out, r + 12, t.length);
    at += (std::size_t(t.length) + 3) & ~std::size_t(3);
  }
  // Has to be the last write, since the sum covers the finished directory and all tables with this
  // field still 0. The field is one aligned word, so storing the difference brings the file's
  // total to the magic number, modulo 2^32.
  if (head) put32(out, *head + HEAD_ADJUSTMENT, CHECKSUM_MAGIC - checksum(out));
  return out;
}

std::optional<std::string> collectionFaceNamed(std::string_view collection,
                                               std::string_view postScriptName) {
  std::vector<std::string> names = collectionPostScriptNames(collection);
  if (std::count(names.begin(), names.end(), postScriptName) != 1) return std::nullopt;
  auto index = std::find(names.begin(), names.end(), postScriptName) - names.begin();
  return collectionFace(collection, static_cast<std::size_t>(index));
}

}  // namespace glifora::platform
