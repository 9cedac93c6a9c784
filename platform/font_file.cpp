// FreeType behind FontFace.
//
// Threads: FreeType lets several threads load glyphs from different faces of
// one FT_Library at once, but creating and destroying faces of one library
// must not overlap. Each thread therefore opens files through a library of
// its own (made once per thread), and every face keeps a reference to the
// library it came from together with that library's lock, so a face may be
// destroyed on any thread and the library outlives its last face.
//
// Outlines are loaded unscaled (font units, integers) and scaled here in
// double precision, which keeps coordinates exact at any size.
#include "platform/font_file.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/character_map.hpp"
#include "platform/mapped_file.hpp"
#include "platform/regular_file.hpp"
#include "platform/sfnt_names.hpp"
#include "platform/utf8.hpp"

namespace glifora::platform {
namespace {

// A collection header or an fvar table can claim any number of faces; real
// files hold a few dozen at most.
constexpr std::size_t kMaxFacesPerFile = 1024;
// The fewest and most chords per curve, and the largest distance in output
// units allowed between a curve and its chords.
constexpr int kMinCurveSteps = 2;
constexpr int kMaxCurveSteps = 64;
constexpr double kFlatness = 0.05;
// Unscaled outlines are multiplied by this before decomposition: FreeType
// halves integer coordinates for the implied points between conic controls,
// which would drop half a font unit on odd sums.
constexpr FT_Fixed kOutlineFactor = 64;
constexpr FT_UShort kVariationsPrefixNameId = 25;
// Files up to this size are read into memory whole; larger ones (big CJK
// collections) are mapped.
constexpr off_t kMaxReadWhole = 64 << 20;
// Where an OS/2 table keeps what we read from it, and the length FreeType
// assumes it has (it reads past the end of a shorter table).
constexpr std::size_t kOs2XHeight = 86;
constexpr std::size_t kOs2CapHeight = 88;
constexpr std::size_t kOs2MinimumLength = 78;
constexpr std::uint32_t kOs2Tag = tableTag('O', 'S', '/', '2');

struct Library {
  FT_Library ft = nullptr;
  std::mutex faces;  // held while a face of this library is created or destroyed
  Library() {
    if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
  }
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

std::shared_ptr<Library> threadLibrary() {
  thread_local auto library = std::make_shared<Library>();
  return library->ft ? library : nullptr;
}

// The bytes of a font file; every face is made from them, so FreeType never
// opens a path itself (which may be a named pipe that would never answer).
// Small files are read whole: mapping each file and unmapping it on close,
// as FreeType would, costs more on a machine with many files (a TLB flush on
// every core per unmapping) than reading it.
struct FontBytes {
  std::vector<FT_Byte> read;         // a small file
  std::optional<MappedFile> mapped;  // a large one

  const FT_Byte* data() const {
    return mapped ? reinterpret_cast<const FT_Byte*>(mapped->bytes().data()) : read.data();
  }
  std::size_t size() const { return mapped ? mapped->bytes().size() : read.size(); }
};
using FileBytes = std::shared_ptr<const FontBytes>;

// Nothing when the path is not a regular file or cannot be read.
FileBytes readFontFile(const std::string& path) {
  const FileDescriptor fd = openRegularFile(path);
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || st.st_size <= 0) return nullptr;
  auto bytes = std::make_shared<FontBytes>();
  if (st.st_size > kMaxReadWhole) {
    bytes->mapped = MappedFile::open(path, /*populate=*/false);
    return bytes->mapped ? bytes : nullptr;
  }
  bytes->read.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes->read.size()) {
    const ssize_t n = ::read(fd.get(), bytes->read.data() + done, bytes->read.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return nullptr;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

FT_Face openFace(Library& library, const FileBytes& bytes, FT_Long index) {
  std::lock_guard lock(library.faces);
  FT_Face face = nullptr;
  FT_Error error = FT_New_Memory_Face(library.ft, bytes->data(),
                                      static_cast<FT_Long>(bytes->size()), index, &face);
  return error == 0 ? face : nullptr;
}

void closeFace(Library& library, FT_Face face) {
  std::lock_guard lock(library.faces);
  FT_Done_Face(face);
}

// ---------------------------------------------------------------- names

// Names of named instance `instance` (1-based) of a variable face.
struct InstanceNames {
  std::string style;
  std::string postScript;  // from the fvar record; "" when it names none
};

InstanceNames instanceNames(Library& library, FT_Face face, FT_Long instance) {
  InstanceNames names;
  FT_MM_Var* mm = nullptr;
  if (FT_Get_MM_Var(face, &mm) != 0) return names;
  if (instance >= 1 && FT_UInt(instance) <= mm->num_namedstyles) {
    const FT_Var_Named_Style& named = mm->namedstyle[instance - 1];
    names.style = sfntName(face, FT_UShort(named.strid));
    if (named.psid != 0xFFFF) names.postScript = sfntName(face, FT_UShort(named.psid));
  }
  FT_Done_MM_Var(library.ft, mm);
  return names;
}

std::string alphanumeric(const std::string& s) {
  std::string out;
  for (char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
  }
  return out;
}

// A named instance's PostScript name when its fvar record names none: the
// variations prefix (or the family) and the style, letters and digits only.
// FreeType 2.12 makes the same name itself, but fails on a family with a
// space and then wipes that family's name record, so it is not asked.
std::string derivedPostScriptName(FT_Face face, const std::string& style) {
  std::string prefix = alphanumeric(sfntName(face, kVariationsPrefixNameId));
  if (prefix.empty()) {
    prefix = alphanumeric(firstName(face, TT_NAME_ID_TYPOGRAPHIC_FAMILY, TT_NAME_ID_FONT_FAMILY));
  }
  std::string suffix = alphanumeric(style);
  return suffix.empty() ? prefix : prefix + "-" + suffix;
}

// ---------------------------------------------------------------- outlines

// Turns FreeType's path callbacks into an Outline: element count, tight
// bounds and flattened contours.
struct OutlineBuilder {
  double scale;
  Outline out;
  FT_Vector start{};
  Point pen;
  int segments = 0;
  bool lastClosesContour = false;
  bool haveBounds = false;

  Point at(const FT_Vector* v) const { return {double(v->x) * scale, double(v->y) * scale}; }

  void include(Point p) {
    Rect& b = out.bounds;
    if (!haveBounds) {
      b = {p.x, p.y, p.x, p.y};
      haveBounds = true;
      return;
    }
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }

  // A drawing path closes a contour with its close element, so FreeType's
  // final line back to the start point is not an element of its own.
  void endContour() {
    if (out.contours.empty()) return;
    out.elementCount += 1 + segments - (lastClosesContour ? 1 : 0) + 1;
  }

  void moveTo(const FT_Vector* to) {
    endContour();
    start = *to;
    pen = at(to);
    segments = 0;
    lastClosesContour = false;
    out.contours.push_back({pen});
    include(pen);
  }

  void lineTo(const FT_Vector* to) {
    pen = at(to);
    out.contours.back().push_back(pen);
    include(pen);
    ++segments;
    lastClosesContour = to->x == start.x && to->y == start.y;
  }

  static int steps(double deviation) {
    // A curve whose second difference is `deviation` strays at most
    // deviation / (8 n^2) from n equal chords.
    int n = int(std::ceil(std::sqrt(deviation / (8 * kFlatness))));
    return std::clamp(n, kMinCurveSteps, kMaxCurveSteps);
  }

  // Extremum of one coordinate of a quadratic Bezier, at t in (0, 1).
  static void quadExtremum(double a, double b, double c, std::vector<double>& ts) {
    double d = a - 2 * b + c;
    if (d != 0) {
      double t = (a - b) / d;
      if (t > 0 && t < 1) ts.push_back(t);
    }
  }

  // Extrema of one coordinate of a cubic Bezier, at t in (0, 1).
  static void cubicExtrema(double a, double b, double c, double d, std::vector<double>& ts) {
    // Derivative / 3 = qa t^2 + qb t + qc.
    double qa = -a + 3 * b - 3 * c + d;
    double qb = 2 * (a - 2 * b + c);
    double qc = b - a;
    auto add = [&](double t) {
      if (t > 0 && t < 1) ts.push_back(t);
    };
    if (std::abs(qa) < 1e-12) {
      if (qb != 0) add(-qc / qb);
      return;
    }
    double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return;
    double root = std::sqrt(disc);
    add((-qb + root) / (2 * qa));
    add((-qb - root) / (2 * qa));
  }

  void conicTo(const FT_Vector* control, const FT_Vector* to) {
    Point p0 = pen, p1 = at(control), p2 = at(to);
    auto point = [&](double t) {
      double u = 1 - t;
      return Point{u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                   u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
    };
    std::vector<double> ts;
    quadExtremum(p0.x, p1.x, p2.x, ts);
    quadExtremum(p0.y, p1.y, p2.y, ts);
    for (double t : ts) include(point(t));
    double deviation = std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y) * 2;
    int n = steps(deviation);
    auto& contour = out.contours.back();
    for (int i = 1; i < n; ++i) contour.push_back(point(double(i) / n));
    contour.push_back(p2);
    include(p2);
    pen = p2;
    ++segments;
    lastClosesContour = false;
  }

  void cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to) {
    Point p0 = pen, p1 = at(control1), p2 = at(control2), p3 = at(to);
    auto point = [&](double t) {
      double u = 1 - t;
      double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      return Point{a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                   a * p0.y + b * p1.y + c * p2.y + d * p3.y};
    };
    std::vector<double> ts;
    cubicExtrema(p0.x, p1.x, p2.x, p3.x, ts);
    cubicExtrema(p0.y, p1.y, p2.y, p3.y, ts);
    for (double t : ts) include(point(t));
    double deviation = 6 * std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                    std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    int n = steps(deviation);
    auto& contour = out.contours.back();
    for (int i = 1; i < n; ++i) contour.push_back(point(double(i) / n));
    contour.push_back(p3);
    include(p3);
    pen = p3;
    ++segments;
    lastClosesContour = false;
  }
};

// A path as a drawing path lists it: each contour a move, its segments and a
// close; FreeType's final line back to the start becomes the close.
struct ElementBuilder {
  double scale;
  std::vector<PathElement> out;
  std::size_t contourStart = 0;
  bool open = false;

  Point at(const FT_Vector* v) const { return {double(v->x) * scale, double(v->y) * scale}; }

  void endContour() {
    if (!open) return;
    const Point start = out[contourStart].points[0];
    const PathElement& last = out.back();
    if (out.size() > contourStart + 1 && last.kind == PathElement::Kind::line &&
        last.points[0].x == start.x && last.points[0].y == start.y) {
      out.pop_back();
    }
    out.push_back({PathElement::Kind::close, {}});
    open = false;
  }
  void moveTo(const FT_Vector* to) {
    endContour();
    contourStart = out.size();
    out.push_back({PathElement::Kind::move, {at(to)}});
    open = true;
  }
  void lineTo(const FT_Vector* to) { out.push_back({PathElement::Kind::line, {at(to)}}); }
  void conicTo(const FT_Vector* control, const FT_Vector* to) {
    out.push_back({PathElement::Kind::quadratic, {at(control), at(to)}});
  }
  void cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to) {
    out.push_back({PathElement::Kind::cubic, {at(c1), at(c2), at(to)}});
  }
};

template <typename Builder>
int moveToCallback(const FT_Vector* to, void* user) {
  static_cast<Builder*>(user)->moveTo(to);
  return 0;
}
template <typename Builder>
int lineToCallback(const FT_Vector* to, void* user) {
  static_cast<Builder*>(user)->lineTo(to);
  return 0;
}
template <typename Builder>
int conicToCallback(const FT_Vector* control, const FT_Vector* to, void* user) {
  static_cast<Builder*>(user)->conicTo(control, to);
  return 0;
}
template <typename Builder>
int cubicToCallback(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  static_cast<Builder*>(user)->cubicTo(c1, c2, to);
  return 0;
}

template <typename Builder>
bool decompose(FT_Outline* outline, Builder& builder) {
  const FT_Outline_Funcs funcs{moveToCallback<Builder>, lineToCallback<Builder>,
                               conicToCallback<Builder>, cubicToCallback<Builder>, 0, 0};
  return FT_Outline_Decompose(outline, &funcs, &builder) == 0;
}

// Loads the glyph unscaled and unhinted and enlarges its outline by
// kOutlineFactor; null when it cannot be loaded or is no outline.
FT_GlyphSlot loadEnlarged(FT_Face face, std::uint32_t glyph) {
  if (FT_Long(glyph) >= face->num_glyphs ||
      FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return nullptr;
  }
  FT_Matrix enlarge{kOutlineFactor << 16, 0, 0, kOutlineFactor << 16};
  FT_Outline_Transform(&face->glyph->outline, &enlarge);
  return face->glyph;
}

}  // namespace

struct FontFace::Impl {
  std::shared_ptr<Library> library;
  FileBytes bytes;  // what the face reads; outlives the face
  FT_Face face = nullptr;
  double size = 0;
  // Named instance of a variable font: its style and PostScript names.
  std::optional<std::string> instanceStyle;
  std::string instancePostScript;

  Impl(std::shared_ptr<Library> lib, FileBytes b, FT_Face f, double s)
      : library(std::move(lib)), bytes(std::move(b)), face(f), size(s) {}
  ~Impl() { closeFace(*library, face); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Output units per font unit; 0 for a face without a usable em.
  double unitScale() const { return face->units_per_EM > 0 ? size / face->units_per_EM : 0; }
};

namespace {

// Opens every face of the file in the order the file lists them (each face
// of a collection, and each named instance of a variable face in place of
// the face itself) and hands it to `take(index, face, instance)`, which
// owns the face from then on. `index` is FreeType's face index (a named
// instance's number in its upper 16 bits); `instance` holds the names of a
// named instance and is null for other faces.
template <typename Take>
void forEachFace(Library& library, const FileBytes& bytes, Take take) {
  if (!bytes) return;
  FT_Face first = openFace(library, bytes, 0);
  if (!first) return;
  const FT_Long count = std::min<FT_Long>(std::max<FT_Long>(first->num_faces, 1), kMaxFacesPerFile);
  std::size_t taken = 0;
  for (FT_Long index = 0; index < count && taken < kMaxFacesPerFile; ++index) {
    FT_Face face = index == 0 ? first : openFace(library, bytes, index);
    if (!face) continue;
    const FT_Long instances = face->style_flags >> 16;
    if (instances == 0) {
      take(index, face, static_cast<const InstanceNames*>(nullptr));
      ++taken;
      continue;
    }
    for (FT_Long instance = 1; instance <= instances && taken < kMaxFacesPerFile; ++instance) {
      const FT_Long instanceIndex = (instance << 16) | index;
      FT_Face named = openFace(library, bytes, instanceIndex);
      if (!named) continue;
      InstanceNames names = instanceNames(library, face, instance);
      if (names.style.empty() && named->style_name) names.style = fromLatin1(named->style_name);
      if (names.postScript.empty()) names.postScript = derivedPostScriptName(face, names.style);
      take(instanceIndex, named, &names);
      ++taken;
    }
    closeFace(library, face);
  }
}

}  // namespace

std::vector<FontFace> FontFace::openAll(const std::string& path, double size) {
  std::vector<FontFace> faces;
  auto library = threadLibrary();
  if (!library || !(size > 0)) return faces;
  const FileBytes bytes = readFontFile(path);
  if (!bytes) return faces;
  forEachFace(*library, bytes, [&](FT_Long, FT_Face face, const InstanceNames* instance) {
    auto impl = std::make_shared<Impl>(library, bytes, face, size);
    if (instance) {
      impl->instanceStyle = instance->style;
      impl->instancePostScript = instance->postScript;
    }
    faces.push_back(FontFace(std::move(impl)));
  });
  return faces;
}

std::optional<FontFace> FontFace::open(const std::string& path, long faceIndex, double size) {
  auto library = threadLibrary();
  if (!library || !(size > 0) || faceIndex < 0) return std::nullopt;
  const FileBytes bytes = readFontFile(path);
  if (!bytes) return std::nullopt;
  FT_Face face = openFace(*library, bytes, faceIndex);
  if (!face) return std::nullopt;
  FontFace font(std::make_shared<Impl>(library, bytes, face, size));
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return std::nullopt;
  return font;
}

std::vector<FaceName> facePostScriptNames(const std::string& path) {
  std::vector<FaceName> names;
  auto library = threadLibrary();
  if (!library) return names;
  forEachFace(*library, readFontFile(path),
              [&](FT_Long index, FT_Face face, const InstanceNames* instance) {
                if (instance) {
                  names.push_back({index, instance->postScript});
                } else {
                  names.push_back({index, fromLatin1(FT_Get_Postscript_Name(face))});
                }
                closeFace(*library, face);
              });
  return names;
}

std::vector<FaceName> cachedFacePostScriptNames(const std::string& path) {
  struct Entry {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::vector<FaceName> faces;
  };
  static std::mutex lock;
  static std::map<std::string, Entry> cache;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return {};
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(path, ec);
  if (ec) return {};
  {
    std::lock_guard guard(lock);
    auto it = cache.find(path);
    if (it != cache.end() && it->second.size == size && it->second.time == time) {
      return it->second.faces;
    }
  }
  Entry entry{size, time, facePostScriptNames(path)};
  std::lock_guard guard(lock);
  return cache.insert_or_assign(path, std::move(entry)).first->second.faces;
}

std::optional<long> faceIndexNamed(const std::string& path, const std::string& postScriptName) {
  for (const FaceName& f : cachedFacePostScriptNames(path)) {
    if (f.postScriptName == postScriptName) return f.index;
  }
  return std::nullopt;
}

std::string FontFace::familyName() const {
  FT_Face face = impl_->face;
  if (!FT_IS_SFNT(face)) return fromLatin1(face->family_name);
  return firstName(face, TT_NAME_ID_TYPOGRAPHIC_FAMILY, TT_NAME_ID_FONT_FAMILY);
}

std::string FontFace::styleName() const {
  if (impl_->instanceStyle) return *impl_->instanceStyle;
  FT_Face face = impl_->face;
  if (!FT_IS_SFNT(face)) return fromLatin1(face->style_name);
  return firstName(face, TT_NAME_ID_TYPOGRAPHIC_SUBFAMILY, TT_NAME_ID_FONT_SUBFAMILY);
}

std::string FontFace::fullName() const {
  if (impl_->instanceStyle) {
    std::string family = familyName();
    const std::string& style = *impl_->instanceStyle;
    if (family.empty() || style.empty()) return family + style;
    return family + " " + style;
  }
  if (!FT_IS_SFNT(impl_->face)) return "";
  return sfntName(impl_->face, TT_NAME_ID_FULL_NAME);
}

std::string FontFace::postScriptName() const {
  if (impl_->instanceStyle) return impl_->instancePostScript;
  const char* name = FT_Get_Postscript_Name(impl_->face);
  return name ? fromLatin1(name) : "";
}

std::string FontFace::typographicFamily() const {
  if (!FT_IS_SFNT(impl_->face)) return "";
  return sfntName(impl_->face, TT_NAME_ID_TYPOGRAPHIC_FAMILY);
}

std::string FontFace::typographicStyle() const {
  if (!FT_IS_SFNT(impl_->face)) return "";
  return sfntName(impl_->face, TT_NAME_ID_TYPOGRAPHIC_SUBFAMILY);
}

bool FontFace::isNamedInstance() const { return impl_->instanceStyle.has_value(); }

bool FontFace::isFixedWidth() const { return FT_IS_FIXED_WIDTH(impl_->face); }

bool FontFace::isItalic() const {
  FT_Face face = impl_->face;
  std::size_t os2Length = table(kOs2Tag).size();
  if (os2Length > 0 && os2Length < kOs2MinimumLength) {
    // FreeType took the style from bytes past the table's end; the head
    // table's flags are what it uses when there is no OS/2 at all.
    auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    return head && (head->Mac_Style & 2);
  }
  return face->style_flags & FT_STYLE_FLAG_ITALIC;
}

std::uint32_t FontFace::glyphIndex(char32_t c) const {
  FT_Face face = impl_->face;
  if (!face->charmap || face->charmap->encoding != FT_ENCODING_UNICODE) return 0;
  return FT_Get_Char_Index(face, FT_ULong(c));
}

std::vector<char32_t> FontFace::characters() const { return mappedCharacters(impl_->face); }

bool FontFace::hasOutline(std::uint32_t glyph) const {
  FT_Face face = impl_->face;
  if (glyph == 0 || FT_Long(glyph) >= face->num_glyphs) return false;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
    return false;
  }
  return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_contours > 0;
}

std::optional<Outline> FontFace::glyphOutline(std::uint32_t glyph) const {
  const double scale = impl_->unitScale();
  FT_GlyphSlot slot = scale > 0 ? loadEnlarged(impl_->face, glyph) : nullptr;
  if (!slot) return std::nullopt;
  OutlineBuilder builder{scale / double(kOutlineFactor)};
  if (!decompose(&slot->outline, builder)) return std::nullopt;
  builder.endContour();
  return std::move(builder.out);
}

std::optional<GlyphPath> FontFace::glyphPath(std::uint32_t glyph) const {
  const double scale = impl_->unitScale();
  FT_GlyphSlot slot = scale > 0 ? loadEnlarged(impl_->face, glyph) : nullptr;
  if (!slot) return std::nullopt;
  ElementBuilder builder{scale / double(kOutlineFactor)};
  if (!decompose(&slot->outline, builder)) return std::nullopt;
  builder.endContour();
  // Unscaled loading leaves the metrics in font units.
  return GlyphPath{double(slot->metrics.horiAdvance) * scale, std::move(builder.out)};
}

std::optional<double> FontFace::glyphAdvance(std::uint32_t glyph) const {
  const double scale = impl_->unitScale();
  FT_Face face = impl_->face;
  if (!(scale > 0) || FT_Long(glyph) >= face->num_glyphs ||
      FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return std::nullopt;
  }
  return double(face->glyph->metrics.horiAdvance) * scale;
}

double FontFace::ascent() const { return impl_->face->ascender * impl_->unitScale(); }
double FontFace::descent() const { return -impl_->face->descender * impl_->unitScale(); }

namespace {

// Top of a letter's outline; 0 when the face has no outline for it.
double letterTop(const FontFace& font, char32_t c) {
  std::uint32_t glyph = font.glyphIndex(c);
  if (glyph == 0) return 0;
  auto outline = font.glyphOutline(glyph);
  return outline && !outline->empty() ? outline->bounds.maxY : 0;
}

// A signed 16-bit OS/2 field of version 2 and later; nothing when the table
// is older, shorter or absent. Read from the raw bytes because FreeType fills
// its copy of a truncated table with whatever follows it in the file.
std::optional<int> os2Field(const FontFace& font, std::size_t offset) {
  std::vector<std::uint8_t> os2 = font.table(kOs2Tag);
  if (os2.size() < offset + 2 || (os2[0] << 8 | os2[1]) < 2) return std::nullopt;
  return std::int16_t(os2[offset] << 8 | os2[offset + 1]);
}

}  // namespace

// A table that has the field states the height, 0 included; only without it
// is the letter measured.
double FontFace::xHeight() const {
  std::optional<int> units = os2Field(*this, kOs2XHeight);
  return units ? *units * impl_->unitScale() : letterTop(*this, U'x');
}

double FontFace::capHeight() const {
  std::optional<int> units = os2Field(*this, kOs2CapHeight);
  return units ? *units * impl_->unitScale() : letterTop(*this, U'H');
}

double FontFace::slantAngle() const {
  if (!FT_IS_SFNT(impl_->face)) return 0;
  auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(impl_->face, FT_SFNT_POST));
  return post ? double(post->italicAngle) / 65536.0 : 0;
}

std::vector<std::uint8_t> FontFace::table(std::uint32_t tag) const {
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(impl_->face, tag, 0, nullptr, &length) != 0 || length == 0) return {};
  std::vector<std::uint8_t> bytes(length);
  if (FT_Load_Sfnt_Table(impl_->face, tag, 0, bytes.data(), &length) != 0) return {};
  bytes.resize(length);
  return bytes;
}

}  // namespace glifora::platform
