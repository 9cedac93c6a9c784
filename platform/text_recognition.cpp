// Tesseract behind recognizeText.
//
// Tesseract reads small rotations poorly and gives upright line boxes and no
// per-line alternatives. The slant is therefore measured first (Leptonica's
// skew search over the binarised picture), a leaning picture is levelled
// before recognition, and each line's box is turned back into the picture to
// give its four corners. The picture is read inside a margin of its ground
// colour, and read again as one line when the page layout finds none, so
// that a word cut out tight is still read. The second
// and third readings replace, in the best reading, the one symbol whose
// runner-up choice came closest to winning (LSTM choice mode 2).
#include "platform/text_recognition.hpp"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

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
// The margin of ground colour put around the picture, as a share of its
// shorter side and in pixels: the recogniser finds no line in a picture cut
// so tight that the ink touches its edges.
constexpr double kMarginShare = 0.25;
constexpr int kMinMargin = 10;
constexpr int kMaxMargin = 64;
// The least mean confidence (0 to 100) of a reading made in single-line mode.
constexpr int kMinSingleLineConfidence = 60;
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
      drafts.push_back(std::move(line));
    } else if (it->IsAtBeginningOf(tesseract::RIL_WORD)) {
      drafts.back().symbols.push_back({" ", "", -1});
    }
    readSymbol(*it, drafts.back());
  } while (it->Next(tesseract::RIL_SYMBOL));
  return drafts;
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

}  // namespace

std::vector<RecognizedLine> recognizeText(const Image& image) {
  if (image.empty()) return {};
  Engine& engine = threadEngine();
  if (!engine.ready) return {};

  const double enlarge = std::max(image.width, image.height) < kSmallPicture ? 2.0 : 1.0;
  const int w = std::max(1, int(std::lround(image.width * enlarge)));
  const int h = std::max(1, int(std::lround(image.height * enlarge)));
  const int margin = std::clamp(int(std::lround(std::min(w, h) * kMarginShare)), kMinMargin,
                                kMaxMargin);
  const int pw = w + 2 * margin;
  const int ph = h + 2 * margin;
  std::vector<std::uint8_t> grey = withMargin(greyScaled(image, w, h), w, h, margin);
  PixHandle measured = greyPix(grey, pw, ph);
  if (!measured) return {};
  const double skew = measuredSkew(measured.get()).value_or(0.0);
  measured.reset();

  // A leaning picture is levelled first: the recogniser reads level lines
  // far better, and a level line's box turned back gives its corners.
  Levelled level = levelled(grey, pw, ph, std::abs(skew) >= kLevelFrom ? skew : 0.0);
  PixHandle pix = greyPix(level.grey, level.width, level.height);
  if (!pix) return {};

  tesseract::TessBaseAPI& api = engine.api;
  api.SetImage(pix.get());
  std::vector<LineDraft> drafts = readLines(api);
  if (drafts.empty()) {
    // The page layout analysis misses lines in pictures holding little but
    // one line (a word cut out of a screenshot); read it as one line.
    // Setting the image again drops the first layout, which would be reused.
    api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    api.SetImage(pix.get());
    drafts = readLines(api);
    // Told that there is a line, the recogniser reads one into a picture
    // without text too (a smooth gradient comes out as "iii"); only a
    // confident reading counts.
    if (api.MeanTextConf() < kMinSingleLineConfidence) drafts.clear();
    api.SetPageSegMode(tesseract::PSM_AUTO);
  }
  api.Clear();

  std::vector<RecognizedLine> lines;
  for (const LineDraft& draft : drafts) {
    if (draft.symbols.empty() || draft.right <= draft.left || draft.bottom <= draft.top) continue;
    RecognizedLine line;
    line.readings = readings(draft.symbols);
    // Corners in the levelled picture, taken back into the picture and to
    // normalised coordinates with y upwards.
    auto corner = [&](double x, double y) {
      const Point p = level.back(x, y);
      return Point{(p.x - margin) / w, 1.0 - (p.y - margin) / h};
    };
    line.topLeft = corner(draft.left, draft.top);
    line.topRight = corner(draft.right, draft.top);
    line.bottomLeft = corner(draft.left, draft.bottom);
    line.bottomRight = corner(draft.right, draft.bottom);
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

}  // namespace glifora::platform
