// The judge of the recogniser's readings: the picture's own pieces of ink,
// against which a reading is weighed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/vision/image.hpp"
#include "platform/vision/text_recognition.hpp"

namespace glifora::platform {

// A good reading's least score (class Judged); after it no further reading
// is tried.
constexpr double kGoodReading = 0.5;

// The letters and digits of a reading (code points, spaces and punctuation
// aside).
std::size_t letterCount(const std::string& text);

// The pieces of ink of the picture, found once on a copy no larger than
// kInkSide and thresholded against their neighbourhood, against which every
// reading is judged: how much of the ink its lines explain, and whether the
// letters it reads agree with the letters the ink shows. The recogniser's
// own confidence is high for some junk (heavy letters read as "D w oa oa"),
// and a reading that finds one line says nothing of a larger one it missed.
class Ink {
 public:
  explicit Ink(const Image& image);

  // Whether a line holds none of the letter-like ink of a picture that
  // has some: a bar or a box read as letters.
  bool inkless(const RecognizedLine& line) const;

  // The height of the median piece in the picture's pixels; 0 without ink.
  double medianHeight() const;

  // How far a line's reading is to be trusted, 0 to 1: the recogniser's
  // confidence, lowered where the ink in the line's box shows more letters
  // than were read (letters missed), or the letters read could not fit in
  // its pieces (noise read as text). Fewer pieces than letters alone is no
  // sign: connected script and touching letters show so.
  double trust(const RecognizedLine& line) const;

  // The share of the ink that the line explains, of the ink in pieces at
  // least as tall as its small letters (kProminentShare of its height, and
  // kProminentPiece of its median piece's): a line that
  // leaves a larger heading unread, or half of its own letters, explains
  // little. With `elsewhere`, the share of that ink lying above or below
  // the line instead.
  double explained(const RecognizedLine& line, bool elsewhere = false) const;

  // The box, in the picture's pixels with a top-left origin, around the
  // prominent ink above or below the line (as explained() counts it), with
  // a margin of half its height that stops short of the line; nothing
  // without such ink.
  std::optional<std::array<int, 4>> unread(const RecognizedLine& line) const;

 private:
  // The least height of a piece as prominent as the line's letters.
  double prominence(const RecognizedLine& line) const;

  struct Piece {
    int x0, y0, x1, y1;  // pixels of the copy, top-left origin
    int area;
  };
  struct Box {
    double x0, y0, x1, y1;
    // Whether the piece's centre lies in the box, widened by a tenth of
    // its height.
    bool holds(const Piece& p) const {
      const double pad = 0.1 * (y1 - y0);
      const double cx = (p.x0 + p.x1) / 2.0, cy = (p.y0 + p.y1) / 2.0;
      return cx >= x0 - pad && cx <= x1 + pad && cy >= y0 - pad && cy <= y1 + pad;
    }
  };
  // The line's own height in the copy's pixels: its left and right edges'
  // mean length (its upright box is taller when it leans).
  double heightOf(const RecognizedLine& line) const;
  Box boxOf(const RecognizedLine& line) const;

  int width_ = 1, height_ = 1;
  double scale_ = 1;
  std::vector<Piece> pieces_;
  bool inked_ = false;  // any ink beyond specks, letter-like or not
};

// A reading's lines with how far each is trusted, and how good the reading
// is for the finder, from 0 to 1: the trust of the line it takes (the
// tallest of those with more than two letters), times the square of the
// share of the prominent ink that line explains (a line read in part, or a
// heading missed, loses most). The recogniser is unsure of most script even
// where it reads it right, so even an untrusted line that explains the ink
// outscores a trusted one beside it.
struct Judged {
  std::vector<RecognizedLine> lines;
  double score = 0;
  double elsewhere = 0;  // the share of the prominent ink above or below the taken line
  bool good = false;     // no further reading is needed
  std::size_t chosen = 0;  // the taken line
};
Judged judged(std::vector<RecognizedLine> lines, const Ink& ink);

}  // namespace glifora::platform
