// Text recognition in a picture with Tesseract (LSTM engine, Turkish and
// English), reporting each line the way the finder wants it: readings, four
// corners and box in normalised coordinates with the origin at the bottom
// left.
#pragma once

#include <string>
#include <vector>

#include "platform/outline.hpp"
#include "platform/vision/image.hpp"

namespace glifora::platform {

struct RecognizedLine {
  // Up to three readings, best first, never empty when the line is listed.
  std::vector<std::string> readings;
  // Corners of the line along its own slant; x and y from 0 to 1 of the
  // picture's width and height, y growing upwards from the bottom edge.
  Point topLeft, topRight, bottomLeft, bottomRight;
  // The upright box around the line, in the same coordinates.
  Rect box;
  // How far the first reading is to be trusted, from 0 to 1: the
  // recogniser's confidence, lowered where the letters read disagree with
  // the letters the ink shows.
  double confidence = 1;
};

// The lines of text in the picture in reading order (the same picture always
// gives the same order); empty when there is none or the recogniser cannot
// start (its language data missing). Safe to call from several threads: each
// thread keeps an engine of its own for the life of the process.
std::vector<RecognizedLine> recognizeText(const Image& image);

}  // namespace glifora::platform
