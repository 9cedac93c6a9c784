// Tesseract behind recognizeText.
//
// Tesseract reads small rotations poorly and gives upright line boxes and no
// per-line alternatives. The slant is therefore measured first (Leptonica's
// skew search over the binarised picture), a leaning picture is levelled
// before recognition, and each line's box is turned back into the picture to
// give its four corners. The picture is read inside a margin of its ground
// colour, and read again as one line when the page layout finds none, so
// that a word cut out tight is still read. A line seen at an angle (its top
// and bottom edges not parallel) is reported with the corners of its ink
// rather than its upright box, so that it can be rectified. The second and
// third readings replace, in the best reading, the one symbol whose
// runner-up choice came closest to winning (LSTM choice mode 2).
//
// Every reading is judged against the picture's own pieces of ink (class
// Ink): whether the letters read agree with the letters the ink shows, and
// how much of the prominent ink the line the finder takes explains; the
// recogniser's confidence alone is high for some junk. A reading short of
// good is followed by further ones, cheapest and likeliest first: letters
// far too large brought down to the size the recogniser reads, a locally
// thresholded picture (uneven light, low contrast), sparse text and the
// missed ink read alone (a heading beside small print, which the page
// layout drops), one raw line (very heavy or tall stems), the picture
// enlarged (small print), the strokes thinned (heavy letters); the best is
// kept, and small lines in it are read again enlarged.
#include "platform/vision/text_recognition.hpp"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "platform/vision/module/reading_judge.hpp"

namespace glifora::platform {
namespace {

constexpr const char* kLanguages = "tur+eng";
// Leptonica's confidence below which its skew angle is not trusted.
constexpr float kMinSkewConfidence = 3.0f;
// Leptonica's skew search: ±20° in steps of 1° on the picture reduced 4
// times, then a binary search on it reduced 2 times down to 0.01°.
constexpr float kMaxSkewDegrees = 20.0f;
constexpr float kSkewSweepStep = 1.0f;
constexpr float kSkewSearchStop = 0.01f;
constexpr l_int32 kSkewSweepReduction = 4;
constexpr l_int32 kSkewSearchReduction = 2;
// Pictures leaning less than this are read as they are.
constexpr double kLevelFrom = 0.5;
// Pictures whose longer side is below this are enlarged for the recogniser,
// which reads small print poorly.
constexpr int kSmallPicture = 1000;
// A picture not read well is read again this much larger, when its longer
// side stays within kMaxEnlargedSide.
constexpr double kSmallTextEnlargement = 2.0;
constexpr double kMaxEnlargedSide = 4096;
// How many pixels thinner the strokes of a picture read poorly are made for
// each further reading, in turn.
constexpr int kThinnings[] = {2, 4, 7};
// The margin of ground colour put around the picture, as a share of its
// shorter side and in pixels: the recogniser finds no line in a picture cut
// so tight that the ink touches its edges.
constexpr double kMarginShare = 0.25;
constexpr int kMinMargin = 10;
constexpr int kMaxMargin = 64;
// A heading is taken for missed when this share of the prominent ink lies
// above or below the line read.
constexpr double kHeadingMissed = 0.4;
// Below this score a reading is poor: the strokes are thinned for further
// readings.
constexpr double kPoorReading = 0.25;
// Letters whose median piece is taller than this (recogniser's pixels) are
// read again brought down to kLetterHeight.
constexpr double kLargeLetters = 120;
constexpr double kLetterHeight = 40;
// The least mean confidence (0 to 100) of a reading made in single-line mode.
constexpr int kMinSingleLineConfidence = 60;
// How much darker than its neighbourhood a pixel must be to be ink there.
constexpr double kLocalThresholdOffset = 10;
// Lines lower than this (recogniser's pixels; the x-height is about half)
// are read again enlarged to about kEnlargedLineHeight, at most
// kMaxLineEnlargement times.
constexpr int kSmallLineHeight = 44;
constexpr double kEnlargedLineHeight = 96;
constexpr double kMaxLineEnlargement = 4;
// The top and bottom edges of the ink count as not parallel when the line's
// height at its two ends differs by more than this share.
constexpr double kMinTaper = 0.08;
// The share of a line's strips whose ink reaches both fitted edges, and the
// fewest strips, below which a taper is taken for the lettering's own shape.
constexpr double kMinInliers = 0.75;
constexpr std::size_t kMinStrips = 8;
// The ink's edges are widened by this share of the line's height, so that
// letters poking out of the fitted edges stay inside.
constexpr double kExtenderShare = 0.1;
// The steepest slope a levelled line's edge may have.
constexpr double kMaxEdgeSlope = 0.15;
constexpr double kPi = 3.14159265358979323846;

struct Engine {
  tesseract::TessBaseAPI api;
  bool ready = false;
  Engine() {
    setMsgSeverity(L_SEVERITY_NONE);  // Leptonica would write warnings to stderr
    // Language correction off: readings letter by letter, not dictionary words.
    std::vector<std::string> names = {"load_system_dawg", "load_freq_dawg"};
    std::vector<std::string> values = {"0", "0"};
    ready = api.Init(nullptr, kLanguages, tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values,
                     false) == 0;
    if (ready) {
      api.SetPageSegMode(tesseract::PSM_AUTO);
      api.SetVariable("lstm_choice_mode", "2");
      api.SetVariable("user_defined_dpi", "300");
      api.SetVariable("debug_file", "/dev/null");
    }
  }
};

Engine& threadEngine() {
  thread_local Engine engine;
  return engine;
}

using PixHandle = std::unique_ptr<Pix, void (*)(Pix*)>;
void destroyPix(Pix* pix) { pixDestroy(&pix); }

PixHandle greyPix(const std::vector<std::uint8_t>& grey, int w, int h) {
  PixHandle pix(pixCreate(w, h, 8), destroyPix);
  if (!pix) return pix;
  l_uint32* data = pixGetData(pix.get());
  const l_int32 wpl = pixGetWpl(pix.get());
  for (int y = 0; y < h; ++y) {
    l_uint32* line = data + std::size_t(y) * wpl;
    for (int x = 0; x < w; ++x) SET_DATA_BYTE(line, x, grey[std::size_t(y) * w + x]);
  }
  return pix;
}

// The slant of the text in degrees, counter-clockwise positive, or nothing
// when Leptonica is unsure.
std::optional<double> measuredSkew(Pix* grey) {
  PixHandle binary(pixConvertTo1(grey, 128), destroyPix);
  if (!binary) return std::nullopt;
  // Light text on a dark ground: make the text the foreground.
  l_float32 darkShare = 0;
  if (pixForegroundFraction(binary.get(), &darkShare) == 0 && darkShare > 0.5f) {
    pixInvert(binary.get(), binary.get());
  }
  l_float32 angle = 0, confidence = 0;
  if (pixFindSkewSweepAndSearch(binary.get(), &angle, &confidence, kSkewSweepReduction,
                                kSkewSearchReduction, kMaxSkewDegrees, kSkewSweepStep,
                                kSkewSearchStop) != 0) {
    return std::nullopt;
  }
  if (std::abs(angle) >= kMaxSkewDegrees - kSkewSweepStep) return std::nullopt;  // at the edge
  if (confidence < kMinSkewConfidence) return std::nullopt;
  // Leptonica gives the clockwise turn that levels the text.
  return double(angle);
}

struct Symbol {
  std::string text;
  std::string runnerUp;     // "" when the recogniser had no other choice
  float runnerUpConfidence = -1;
};

struct LineDraft {
  int left = 0, top = 0, right = 0, bottom = 0;  // recogniser's pixels, top-left origin
  std::vector<Symbol> symbols;  // a word break is a symbol " "
  float confidence = 0;         // the recogniser's, 0 to 100
};

std::string joined(const std::vector<Symbol>& symbols, std::size_t replaced) {
  std::string text;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    text += i == replaced ? symbols[i].runnerUp : symbols[i].text;
  }
  return text;
}

std::vector<std::string> readings(const std::vector<Symbol>& symbols) {
  std::vector<std::string> out;
  const std::string best = joined(symbols, symbols.size());
  out.push_back(best);
  std::vector<std::size_t> contested;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (!symbols[i].runnerUp.empty()) contested.push_back(i);
  }
  std::stable_sort(contested.begin(), contested.end(), [&](std::size_t a, std::size_t b) {
    return symbols[a].runnerUpConfidence > symbols[b].runnerUpConfidence;
  });
  for (std::size_t i : contested) {
    if (out.size() == 3) break;
    std::string alternative = joined(symbols, i);
    if (std::find(out.begin(), out.end(), alternative) == out.end()) {
      out.push_back(std::move(alternative));
    }
  }
  return out;
}

void readSymbol(tesseract::ResultIterator& it, LineDraft& line) {
  std::unique_ptr<char[]> text(it.GetUTF8Text(tesseract::RIL_SYMBOL));
  if (!text || text[0] == 0) return;
  Symbol symbol{text.get(), "", -1};
  tesseract::ChoiceIterator choice(it);
  do {
    const char* alternative = choice.GetUTF8Text();
    if (alternative == nullptr || symbol.text == alternative || !*alternative) continue;
    if (choice.Confidence() > symbol.runnerUpConfidence) {
      symbol.runnerUp = alternative;
      symbol.runnerUpConfidence = choice.Confidence();
    }
  } while (choice.Next());
  line.symbols.push_back(std::move(symbol));
}

// A grey picture turned so that text leaning by `degrees` becomes level, on a
// canvas large enough to keep every corner, with the way back.
struct Levelled {
  std::vector<std::uint8_t> grey;
  int width = 0, height = 0;
  cv::Mat toOriginal;  // 2 × 3 affine map from levelled to original pixels

  Point back(double x, double y) const {
    if (toOriginal.empty()) return {x, y};
    const double* m0 = toOriginal.ptr<double>(0);
    const double* m1 = toOriginal.ptr<double>(1);
    return {m0[0] * x + m0[1] * y + m0[2], m1[0] * x + m1[1] * y + m1[2]};
  }
};

// The grey picture inside a margin of its ground colour, taken as the
// median grey: lettering covers less of a picture than its ground.
std::vector<std::uint8_t> withMargin(const std::vector<std::uint8_t>& grey, int w, int h,
                                     int margin) {
  std::array<std::size_t, 256> histogram{};
  for (std::uint8_t v : grey) ++histogram[v];
  std::size_t seen = 0;
  int ground = 255;
  for (int v = 0; v < 256; ++v) {
    seen += histogram[std::size_t(v)];
    if (2 * seen >= grey.size()) {
      ground = v;
      break;
    }
  }
  const int pw = w + 2 * margin;
  std::vector<std::uint8_t> out(std::size_t(pw) * (h + 2 * margin), std::uint8_t(ground));
  for (int y = 0; y < h; ++y) {
    std::copy_n(grey.begin() + std::ptrdiff_t(y) * w, w,
                out.begin() + std::ptrdiff_t(y + margin) * pw + margin);
  }
  return out;
}

// Whether a symbol is a letter or digit: ASCII letters and digits, and any
// other character but the quotes, dashes and ellipsis the recogniser reads
// into specks.
bool isLetterOrDigit(const std::string& text) {
  if (text.empty() || text == " ") return false;
  const unsigned char c = static_cast<unsigned char>(text[0]);
  if (c < 0x80) return std::isalnum(c) != 0;
  for (const char* mark : {"“", "”", "‘", "’", "„", "«", "»", "—", "–", "…", "·"}) {
    if (text == mark) return false;
  }
  return true;
}

// The lines the recogniser finds in the picture it was given, in its order.
std::vector<LineDraft> readLines(tesseract::TessBaseAPI& api) {
  std::vector<LineDraft> drafts;
  if (api.Recognize(nullptr) != 0) return drafts;
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (!it) return drafts;
  it->Begin();
  do {
    if (it->Empty(tesseract::RIL_SYMBOL)) continue;
    if (drafts.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
      LineDraft line;
      it->BoundingBox(tesseract::RIL_TEXTLINE, &line.left, &line.top, &line.right, &line.bottom);
      line.confidence = it->Confidence(tesseract::RIL_TEXTLINE);
      drafts.push_back(std::move(line));
    } else if (it->IsAtBeginningOf(tesseract::RIL_WORD)) {
      drafts.back().symbols.push_back({" ", "", -1});
    }
    readSymbol(*it, drafts.back());
  } while (it->Next(tesseract::RIL_SYMBOL));
  // Specks of a grainy ground at the ends of a line come out as punctuation
  // ("|", ",", "“"), which no candidate should have to draw: a line starts
  // and ends with a letter or digit. A line left with nothing (noise read as
  // a blank) is no line.
  for (LineDraft& d : drafts) {
    auto first = std::find_if(d.symbols.begin(), d.symbols.end(),
                              [](const Symbol& s) { return isLetterOrDigit(s.text); });
    d.symbols.erase(d.symbols.begin(), first);
    while (!d.symbols.empty() && !isLetterOrDigit(d.symbols.back().text)) d.symbols.pop_back();
  }
  std::erase_if(drafts, [](const LineDraft& d) { return d.symbols.empty(); });
  return drafts;
}

// How the recogniser is told to lay the picture out.
enum class Layout {
  // The page layout, else the whole picture as one line (the layout
  // analysis misses lines in pictures holding little but one line, such as
  // a word cut out of a screenshot).
  page,
  // Text in no particular order: finds a large heading beside small print,
  // which the page layout takes for a picture and drops.
  sparse,
  // One line, without the recogniser's own cleaning of the picture: very
  // heavy or tall stems pass there for rules and are removed.
  rawLine,
};

// Told that there is a line, the recogniser reads one into a picture without
// text too (a smooth gradient comes out as "iii"); only a confident reading
// counts.
std::vector<LineDraft> readAsOneLine(tesseract::TessBaseAPI& api, Pix* pix,
                                     tesseract::PageSegMode mode, bool inked) {
  // Setting the image again drops an earlier layout, which would be reused.
  api.SetPageSegMode(mode);
  api.SetImage(pix);
  std::vector<LineDraft> drafts = readLines(api);
  if (!inked && api.MeanTextConf() < kMinSingleLineConfidence) drafts.clear();
  api.SetPageSegMode(tesseract::PSM_AUTO);
  return drafts;
}

// Sparse text reads each word as a line of its own: words side by side on
// one row, less than two line heights apart, are joined into one line, in
// reading order.
std::vector<LineDraft> joinedRows(std::vector<LineDraft> words) {
  std::sort(words.begin(), words.end(),
            [](const LineDraft& a, const LineDraft& b) { return a.left < b.left; });
  std::vector<LineDraft> rows;
  for (LineDraft& word : words) {
    const int height = word.bottom - word.top;
    auto row = std::find_if(rows.begin(), rows.end(), [&](const LineDraft& r) {
      const int overlap = std::min(r.bottom, word.bottom) - std::max(r.top, word.top);
      const int lower = std::min(r.bottom - r.top, height);
      const int higher = std::max(r.bottom - r.top, height);
      return 2 * overlap >= lower && word.left - r.right <= 2 * higher;
    });
    if (row == rows.end()) {
      rows.push_back(std::move(word));
      continue;
    }
    const double n = double(row->symbols.size()), m = double(word.symbols.size());
    row->confidence = float((row->confidence * n + word.confidence * m) / std::max(1.0, n + m));
    row->symbols.push_back({" ", "", -1});
    row->symbols.insert(row->symbols.end(), word.symbols.begin(), word.symbols.end());
    row->left = std::min(row->left, word.left);
    row->right = std::max(row->right, word.right);
    row->top = std::min(row->top, word.top);
    row->bottom = std::max(row->bottom, word.bottom);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const LineDraft& a, const LineDraft& b) { return a.top < b.top; });
  return rows;
}

// `inked`: the picture is known to hold lettering, and a reading as one line
// counts however unsure.
std::vector<LineDraft> readPicture(tesseract::TessBaseAPI& api, Pix* pix, Layout layout,
                                   bool inked) {
  std::vector<LineDraft> drafts;
  switch (layout) {
    case Layout::page:
      api.SetImage(pix);
      drafts = readLines(api);
      if (drafts.empty()) drafts = readAsOneLine(api, pix, tesseract::PSM_SINGLE_LINE, inked);
      break;
    case Layout::sparse:
      api.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
      api.SetImage(pix);
      drafts = joinedRows(readLines(api));
      api.SetPageSegMode(tesseract::PSM_AUTO);
      break;
    case Layout::rawLine:
      drafts = readAsOneLine(api, pix, tesseract::PSM_RAW_LINE, inked);
      break;
  }
  api.Clear();
  return drafts;
}

// The grey picture thresholded against its neighbourhood (a Gaussian-weighted
// mean over a window of half its shorter side), which keeps lettering under
// uneven light or on a ground of little contrast. It is smoothed before and
// freed of single specks after, so that a grainy ground does not turn into
// ink.
std::vector<std::uint8_t> locallyThresholded(const std::vector<std::uint8_t>& grey, int w, int h) {
  try {
    const int window = std::max(31, (std::min(w, h) / 2) | 1);
    cv::Mat smooth, binary, out;
    cv::GaussianBlur(cv::Mat(h, w, CV_8UC1, const_cast<std::uint8_t*>(grey.data())), smooth,
                     cv::Size(5, 5), 0);
    cv::adaptiveThreshold(smooth, binary, 255, cv::ADAPTIVE_THRESH_GAUSSIAN_C, cv::THRESH_BINARY,
                          window, kLocalThresholdOffset);
    cv::medianBlur(binary, out, 3);
    return {out.data, out.data + out.total()};
  } catch (const cv::Exception&) {
    return grey;
  }
}

// The line read again alone, enlarged so that its height is about
// kEnlargedLineHeight: the recogniser misreads or drops small letters. The
// new symbols replace the line's when they are read with more confidence.
void rereadEnlarged(tesseract::TessBaseAPI& api, const std::vector<std::uint8_t>& grey, int w,
                    int h, LineDraft& line) {
  const int height = line.bottom - line.top;
  if (height <= 0 || height >= kSmallLineHeight) return;
  const double factor = std::min(kMaxLineEnlargement, kEnlargedLineHeight / height);
  const int pad = std::max(4, height / 2);
  const int x0 = std::max(0, line.left - pad), x1 = std::min(w, line.right + pad);
  const int y0 = std::max(0, line.top - pad), y1 = std::min(h, line.bottom + pad);
  if (x1 <= x0 || y1 <= y0) return;
  std::vector<std::uint8_t> bigger;
  int bw = 0, bh = 0;
  try {
    cv::Mat cut = cv::Mat(h, w, CV_8UC1, const_cast<std::uint8_t*>(grey.data()))(
        cv::Rect(x0, y0, x1 - x0, y1 - y0));
    cv::Mat out;
    cv::resize(cut, out, cv::Size(), factor, factor, cv::INTER_CUBIC);
    bigger.assign(out.data, out.data + out.total());
    bw = out.cols;
    bh = out.rows;
  } catch (const cv::Exception&) {
    return;
  }
  PixHandle pix = greyPix(bigger, bw, bh);
  if (!pix) return;
  api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  api.SetImage(pix.get());
  std::vector<LineDraft> again = readLines(api);
  api.SetPageSegMode(tesseract::PSM_AUTO);
  api.Clear();
  if (again.size() != 1 || again.front().symbols.empty()) return;
  if (again.front().confidence > line.confidence) {
    line.symbols = std::move(again.front().symbols);
    line.confidence = again.front().confidence;
  }
}

// A straight line y = a + b·x fitted by least squares to the points lying
// within `tolerance` of the previous fit, starting level at the median, and
// the share of the points within `tolerance` of the final line.
struct Fit {
  double a = 0, b = 0, inliers = 0;
  double at(double x) const { return a + b * x; }
};
std::optional<Fit> robustFit(const std::vector<std::pair<double, double>>& points,
                             double tolerance) {
  if (points.size() < 4) return std::nullopt;
  std::vector<double> ys;
  for (const auto& p : points) ys.push_back(p.second);
  std::nth_element(ys.begin(), ys.begin() + std::ptrdiff_t(ys.size() / 2), ys.end());
  Fit fit{ys[ys.size() / 2], 0, 0};
  for (int round = 0; round < 3; ++round) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : points) {
      if (std::abs(y - fit.at(x)) > tolerance) continue;
      n += 1;
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    if (n < 4 || d <= 0) return std::nullopt;
    fit.b = (n * sxy - sx * sy) / d;
    fit.a = (sy - fit.b * sx) / n;
  }
  double near = 0;
  for (const auto& [x, y] : points) near += std::abs(y - fit.at(x)) <= tolerance;
  fit.inliers = near / double(points.size());
  return fit;
}

// The corners of a line seen at an angle: straight lines fitted to the
// lower and upper edges of its ink, slightly widened. Nothing when the two lines are
// parallel (the upright box, turned with the picture's lean, is then the
// line's shape) or cannot be fitted.
struct Quad {
  Point topLeft, topRight, bottomLeft, bottomRight;
};
std::optional<Quad> inkQuad(const std::vector<std::uint8_t>& grey, int w, int h,
                            const LineDraft& line) {
  const int height = line.bottom - line.top;
  const int extra = height / 6;
  const int x0 = std::max(0, line.left), x1 = std::min(w, line.right);
  const int y0 = std::max(0, line.top - extra), y1 = std::min(h, line.bottom + extra);
  if (height < 8 || x1 - x0 < 2 * height || y1 <= y0) return std::nullopt;
  cv::Mat ink;
  try {
    cv::Mat cut = cv::Mat(h, w, CV_8UC1, const_cast<std::uint8_t*>(grey.data()))(
        cv::Rect(x0, y0, x1 - x0, y1 - y0));
    cv::Mat smooth;
    cv::medianBlur(cut, smooth, 3);
    cv::threshold(smooth, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    // Lettering covers less of its line than the ground does.
    if (cv::countNonZero(ink) * 2 > int(ink.total())) cv::bitwise_not(ink, ink);
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
  // The ink's top and bottom in strips about half a line high wide (a
  // letter or so): a strip's extremes lie on the line's top and bottom
  // edges, where single columns fall on a letter's arms and bars.
  std::vector<std::pair<double, double>> tops, bottoms;
  const int strip = std::max(2, height / 2);
  for (int sx = 0; sx + strip <= ink.cols; sx += strip) {
    int first = ink.rows, last = -1;
    for (int x = sx; x < sx + strip; ++x) {
      for (int y = 0; y < ink.rows; ++y) {
        if (ink.at<std::uint8_t>(y, x) == 0) continue;
        first = std::min(first, y);
        last = std::max(last, y);
      }
    }
    if (last < 0) continue;
    tops.emplace_back(sx + strip / 2.0, first);
    bottoms.emplace_back(sx + strip / 2.0, last + 1);
  }
  if (tops.size() < kMinStrips) return std::nullopt;
  const double tolerance = 0.1 * height;
  const std::optional<Fit> top = robustFit(tops, tolerance);
  const std::optional<Fit> base = robustFit(bottoms, tolerance);
  if (!top || !base) return std::nullopt;
  const double right = x1 - x0;
  const double leftHeight = base->at(0) - top->at(0), rightHeight = base->at(right) - top->at(right);
  if (leftHeight < 4 || rightHeight < 4) return std::nullopt;
  if (std::abs(leftHeight - rightHeight) <= kMinTaper * std::max(leftHeight, rightHeight)) {
    return std::nullopt;
  }
  // Edges far from level (the line was levelled) or ends far from the
  // recogniser's height are fits to noise, not to lettering.
  const auto sane = [&](double edgeHeight) {
    return edgeHeight > 0.5 * height && edgeHeight < 1.5 * height;
  };
  if (std::abs(top->b) > kMaxEdgeSlope || std::abs(base->b) > kMaxEdgeSlope ||
      !sane(leftHeight) || !sane(rightHeight)) {
    return std::nullopt;
  }
  // Lettering alone makes an edge look slanted (capitals or ascenders at one
  // end, x-height letters at the other); a line seen at an angle has most of
  // its letters on both fitted edges.
  if (top->inliers < kMinInliers || base->inliers < kMinInliers) return std::nullopt;
  auto corner = [&](double x, double y) { return Point{x0 + x, y0 + y}; };
  const double l = kExtenderShare * leftHeight, r = kExtenderShare * rightHeight;
  return Quad{corner(0, top->at(0) - l), corner(right, top->at(right) - r),
              corner(0, base->at(0) + l), corner(right, base->at(right) + r)};
}

Levelled levelled(std::vector<std::uint8_t>& grey, int w, int h, double degrees) {
  Levelled out;
  if (degrees != 0) {
    try {
      const double a = degrees * kPi / 180;
      const int lw = int(std::ceil(w * std::abs(std::cos(a)) + h * std::abs(std::sin(a))));
      const int lh = int(std::ceil(w * std::abs(std::sin(a)) + h * std::abs(std::cos(a))));
      // OpenCV turns counter-clockwise for positive angles (as seen on screen).
      cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(w / 2.0f, h / 2.0f), -degrees, 1.0);
      m.at<double>(0, 2) += (lw - w) / 2.0;
      m.at<double>(1, 2) += (lh - h) / 2.0;
      cv::Mat turned;
      cv::warpAffine(cv::Mat(h, w, CV_8UC1, grey.data()), turned, m, cv::Size(lw, lh),
                     cv::INTER_LINEAR, cv::BORDER_REPLICATE);
      cv::invertAffineTransform(m, out.toOriginal);
      out.grey.assign(turned.data, turned.data + turned.total());
      out.width = lw;
      out.height = lh;
      return out;
    } catch (const cv::Exception&) {
      out.toOriginal.release();
    }
  }
  out.grey = std::move(grey);
  out.width = w;
  out.height = h;
  return out;
}

struct Reading {
  Levelled level;
  std::vector<LineDraft> drafts;
  int width = 0, height = 0, margin = 0;  // the picture as scaled, and the margin put round it
};

// The lettering's strokes made `by` pixels thinner on each side: the ground,
// light or dark (the mean tells), spreads over the ink. Very heavy letters
// close their counters and touch, and the recogniser makes nothing of them.
std::vector<std::uint8_t> thinned(const std::vector<std::uint8_t>& grey, int w, int h, int by) {
  try {
    const cv::Mat in(h, w, CV_8UC1, const_cast<std::uint8_t*>(grey.data()));
    const cv::Mat disc =
        cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * by + 1, 2 * by + 1));
    cv::Mat out;
    if (cv::mean(in)[0] >= 128) {
      cv::dilate(in, out, disc);
    } else {
      cv::erode(in, out, disc);
    }
    return std::vector<std::uint8_t>(out.data, out.data + out.total());
  } catch (const cv::Exception&) {
    return grey;
  }
}

// How a picture is prepared and laid out for one reading.
struct Preparation {
  double scale = 1;
  bool local = false;  // thresholded against its neighbourhood
  int thin = 0;        // strokes made this many pixels thinner
  Layout layout = Layout::page;
  bool inked = false;  // known to hold lettering (see readPicture)
};

// The lines of the picture prepared as told, read inside a margin of its
// ground colour and levelled first when it leans: the recogniser reads level
// lines far better, and a level line's box turned back gives its corners.
Reading readImage(tesseract::TessBaseAPI& api, const Image& image, const Preparation& how) {
  Reading reading;
  const int w = reading.width = std::max(1, int(std::lround(image.width * how.scale)));
  const int h = reading.height = std::max(1, int(std::lround(image.height * how.scale)));
  const int margin = reading.margin =
      std::clamp(int(std::lround(std::min(w, h) * kMarginShare)), kMinMargin, kMaxMargin);
  std::vector<std::uint8_t> picture = greyScaled(image, w, h);
  if (how.local) picture = locallyThresholded(picture, w, h);
  if (how.thin > 0) picture = thinned(picture, w, h, how.thin);
  const int pw = w + 2 * margin;
  const int ph = h + 2 * margin;
  std::vector<std::uint8_t> grey = withMargin(picture, w, h, margin);
  PixHandle measured = greyPix(grey, pw, ph);
  if (!measured) return reading;
  const double skew = measuredSkew(measured.get()).value_or(0.0);
  measured.reset();
  reading.level = levelled(grey, pw, ph, std::abs(skew) >= kLevelFrom ? skew : 0.0);
  PixHandle pix = greyPix(reading.level.grey, reading.level.width, reading.level.height);
  if (pix) reading.drafts = readPicture(api, pix.get(), how.layout, how.inked);
  return reading;
}

// The reading's lines in the picture's normalised coordinates, each with the
// recogniser's confidence.
std::vector<RecognizedLine> linesOf(const Reading& reading) {
  const Levelled& level = reading.level;
  const int w = reading.width, h = reading.height, margin = reading.margin;
  std::vector<RecognizedLine> lines;
  for (const LineDraft& draft : reading.drafts) {
    if (draft.symbols.empty() || draft.right <= draft.left || draft.bottom <= draft.top) continue;
    RecognizedLine line;
    line.readings = readings(draft.symbols);
    line.confidence = std::clamp(double(draft.confidence) / 100.0, 0.0, 1.0);
    // Corners in the levelled picture, taken back into the picture and to
    // normalised coordinates with y upwards.
    auto corner = [&](double x, double y) {
      const Point p = level.back(x, y);
      return Point{(p.x - margin) / w, 1.0 - (p.y - margin) / h};
    };
    const Quad quad =
        inkQuad(level.grey, level.width, level.height, draft)
            .value_or(Quad{{double(draft.left), double(draft.top)},
                           {double(draft.right), double(draft.top)},
                           {double(draft.left), double(draft.bottom)},
                           {double(draft.right), double(draft.bottom)}});
    line.topLeft = corner(quad.topLeft.x, quad.topLeft.y);
    line.topRight = corner(quad.topRight.x, quad.topRight.y);
    line.bottomLeft = corner(quad.bottomLeft.x, quad.bottomLeft.y);
    line.bottomRight = corner(quad.bottomRight.x, quad.bottomRight.y);
    line.box = Rect{1, 1, 0, 0};
    for (const Point& p : {line.topLeft, line.topRight, line.bottomLeft, line.bottomRight}) {
      line.box.minX = std::clamp(std::min(line.box.minX, p.x), 0.0, 1.0);
      line.box.minY = std::clamp(std::min(line.box.minY, p.y), 0.0, 1.0);
      line.box.maxX = std::clamp(std::max(line.box.maxX, p.x), 0.0, 1.0);
      line.box.maxY = std::clamp(std::max(line.box.maxY, p.y), 0.0, 1.0);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The lines of the part (x, y, w, h) of the picture read alone, at a scale
// that brings its letters to a size the recogniser reads, in the whole
// picture's normalised coordinates.
std::vector<RecognizedLine> readAlone(tesseract::TessBaseAPI& api, const Image& image, int x,
                                      int y, int w, int h) {
  x = std::clamp(x, 0, image.width - 1);
  y = std::clamp(y, 0, image.height - 1);
  w = std::clamp(w, 1, image.width - x);
  h = std::clamp(h, 1, image.height - y);
  const Image part = cropImage(image, x, y, w, h);
  const double letters = Ink(part).medianHeight();
  const double scale = letters > kLargeLetters        ? kLetterHeight / letters
                       : std::max(w, h) < kSmallPicture && 2 * letters <= kLargeLetters ? 2.0
                                                                                   : 1.0;
  std::vector<RecognizedLine> lines = linesOf(readImage(api, part, {.scale = scale}));
  if (lines.empty()) {
    lines = linesOf(readImage(api, part, {.scale = scale, .layout = Layout::rawLine, .inked = true}));
  }
  const double W = image.width, H = image.height;
  auto whole = [&](Point p) { return Point{(x + p.x * w) / W, 1 - (y + (1 - p.y) * h) / H}; };
  for (RecognizedLine& line : lines) {
    line.topLeft = whole(line.topLeft);
    line.topRight = whole(line.topRight);
    line.bottomLeft = whole(line.bottomLeft);
    line.bottomRight = whole(line.bottomRight);
    const Point low = whole({line.box.minX, line.box.minY});
    const Point high = whole({line.box.maxX, line.box.maxY});
    line.box = Rect{low.x, low.y, high.x, high.y};
  }
  return lines;
}

}  // namespace

std::vector<RecognizedLine> recognizeText(const Image& image) {
  if (image.empty()) return {};
  Engine& engine = threadEngine();
  if (!engine.ready) return {};

  tesseract::TessBaseAPI& api = engine.api;
  const Ink ink(image);
  // Small pictures are read enlarged, unless their letters are large.
  const double letters = ink.medianHeight();
  const double enlarge =
      std::max(image.width, image.height) < kSmallPicture && 2 * letters <= kLargeLetters ? 2.0
                                                                                          : 1.0;
  // Readings are tried in turn, the cheapest and likeliest first, until one
  // is good; the best is kept. Each is of a picture of bounded size, so the
  // whole stays bounded.
  Reading best;
  Judged bestJudged;
  std::vector<RecognizedLine> joined;  // lines read apart, beside best's
  auto attempt = [&](const Preparation& how) {
    if (bestJudged.good) return;
    Reading reading = readImage(api, image, how);
    Judged j = judged(linesOf(reading), ink);
    if (j.score > bestJudged.score || best.drafts.empty()) {
      best = std::move(reading);
      bestJudged = std::move(j);
      joined.clear();
    }
  };
  attempt({.scale = enlarge});
  // Letters far larger than the recogniser reads well, brought down to
  // about kLetterHeight.
  if (letters * enlarge > kLargeLetters) {
    const double smaller = kLetterHeight / letters;
    attempt({.scale = smaller});
    attempt({.scale = smaller, .layout = Layout::rawLine});
  }
  attempt({.scale = enlarge, .local = true});
  // A heading beside small print, which the page layout drops: as much
  // prominent ink above or below the line read as in it. Enlarged, a
  // heading may grow beyond what the recogniser finds.
  for (const double scale : {enlarge, 1.0}) {
    if (bestJudged.lines.empty() || bestJudged.elsewhere >= kHeadingMissed) {
      attempt({.scale = scale, .layout = Layout::sparse});
    }
    if (enlarge == 1.0) break;
  }
  // Still missed: the prominent ink elsewhere cut out and read alone, its
  // lines joining the reading's.
  if (!bestJudged.good && !bestJudged.lines.empty() && bestJudged.elsewhere >= kHeadingMissed) {
    if (const auto r = ink.unread(bestJudged.lines[bestJudged.chosen])) {
      joined = readAlone(api, image, (*r)[0], (*r)[1], (*r)[2] - (*r)[0], (*r)[3] - (*r)[1]);
      std::vector<RecognizedLine> all = linesOf(best);
      all.insert(all.end(), joined.begin(), joined.end());
      Judged j = judged(std::move(all), ink);
      if (j.score > bestJudged.score) {
        bestJudged = std::move(j);
      } else {
        joined.clear();
      }
    }
  }
  attempt({.scale = enlarge, .layout = Layout::rawLine});
  // Lettering too small for the page layout to find or read well in a large
  // picture: the whole picture enlarged, within the recogniser's bounds.
  const double larger = enlarge * kSmallTextEnlargement;
  if (!bestJudged.good &&
      double(std::max(image.width, image.height)) * larger <= kMaxEnlargedSide) {
    attempt({.scale = larger});
  }
  // Heavy lettering, read as nothing or little: thinner and thinner strokes.
  for (const int thin : kThinnings) {
    if (bestJudged.score < kPoorReading) attempt({.scale = enlarge, .thin = thin});
  }
  if (best.drafts.empty()) return {};
  for (LineDraft& draft : best.drafts) {
    rereadEnlarged(api, best.level.grey, best.level.width, best.level.height, draft);
  }
  std::vector<RecognizedLine> lines = linesOf(best);
  if (!joined.empty()) {
    lines.insert(lines.end(), joined.begin(), joined.end());
    std::stable_sort(lines.begin(), lines.end(), [](const RecognizedLine& a, const RecognizedLine& b) {
      return a.box.maxY > b.box.maxY;
    });
  }
  std::erase_if(lines, [&](const RecognizedLine& line) { return ink.inkless(line); });
  return judged(std::move(lines), ink).lines;
}

}  // namespace glifora::platform
