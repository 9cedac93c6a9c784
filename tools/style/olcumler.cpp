// Prints what the style classifier reads about each face of the font files
// named on standard input (one path a line), for tools/style/egit.py:
//   path TAB face number TAB family TAB style TAB settled class (or "")
//   then the classifier's inputs (features/stil.hpp), each TAB-separated.
// Faces whose class their flags settle are printed too, so the trainer can
// leave them out the same way the library does. Files that cannot be read
// print nothing.
#include <cstdio>
#include <iostream>
#include <string>

#include "features/stil.hpp"
#include "library/tur.hpp"
#include "platform/font_file.hpp"

// Names may hold tabs or line ends; they would break the columns.
std::string tekSatir(std::string s) {
  for (char& c : s) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

int main() {
  using namespace glifora;
  std::string yol;
  while (std::getline(std::cin, yol)) {
    if (yol.empty()) continue;
    const auto yuzler = platform::FontFace::openAll(yol, 1000);
    for (std::size_t i = 0; i < yuzler.size(); ++i) {
      const platform::FontFace& font = yuzler[i];
      const std::string aile = font.familyName();
      const auto kesin = kesinTur(font, aile);
      std::printf("%s\t%zu\t%s\t%s\t%s", yol.c_str(), i, tekSatir(aile).c_str(),
                  tekSatir(font.styleName()).c_str(),
                  kesin ? kesin->c_str() : "");
      for (double x : Ozellik::girdi(font)) std::printf("\t%.17g", x);
      std::printf("\n");
    }
  }
  return 0;
}
