/*
 * Looks up sample command lines by command name in a fixed table built on first use. The lines
 * leave out the program name, which whoever shows them has to put in front.
 */
#include "cli/command_examples.hpp"

#include <map>

namespace glifora::cli {

// The name must equal a key exactly, spaces included: "collection add" is found, "collection" is
// not. A renamed command loses its examples without any error until its key here is changed too.
std::vector<Example> examplesOf(std::string_view commandName) {
  // Keys and texts are views of string literals, which live as long as the program, so the table
  // and the copies handed out stay valid.
  static const std::map<std::string_view, std::vector<Example>, std::less<>> examples = {
      {"folders", {{"folders", "the library folders"}}},
      {"folders add", {{"folders add ~/Fonts ~/Work/Type", "then: glifora-cli scan"}}},
      {"folders remove", {{"folders remove ~/Work/Type", "then: glifora-cli scan"}}},
      {"scan", {{"scan", "only changed files are read again"}}},
      {"unreadable", {{"unreadable", "files that could not be read as fonts"}}},
      {"list", {{"list", "the faces, as a table"}, {"list --json", "every face, as stored"}}},
      {"info", {{"info 42", "names, file, coverage, features, axes"}, {"info 42 --json", ""}}},
      {"glyphs",
       {{"glyphs 42 --sheet glyphs.png", "every glyph on one sheet"},
        {"glyphs 42 --out glyphs --cell 128", "one picture per glyph"}}},
      {"activate",
       {{"activate 12 13", "by the method of the settings"},
        {"activate 12 --method kopya", "as a copy in ~/.local/share/fonts"}}},
      {"deactivate", {{"deactivate 12", ""}, {"deactivate --all", "every active face"}}},
      {"active", {{"active --json", "the active set as stored"}}},
      {"restore", {{"restore", "what the login item runs"}}},
      {"doc",
       {{"doc poster.pdf logo.ai cover.psd", "the fonts each document uses"},
        {"doc layout.indd --activate", "and activate the faces found"}}},
      {"find",
       {{"find sign.jpg", "its text and the best faces"},
        {"find sign.jpg --text Kahve --top 5", "your own text, five faces"}}},
      {"download", {{"download \"Open Sans\"", "into \"Google Fonts/Open Sans\""}}},
      {"catalog info", {{"catalog info /usr/share/glifora/webdizin.bin", ""}}},
      {"similar", {{"similar 42 --top 10", "the ten faces closest to face 42"}}},
      {"dafont-index", {{"dafont-index ~/dafont info.json out", "writes out/dafont.bin"}}},
      {"stars", {{"stars", "the starred families"}}},
      {"star", {{"star \"Open Sans\" Inter", ""}}},
      {"unstar", {{"unstar Inter", ""}}},
      {"collections", {{"collections", "each collection with its families"}}},
      {"collection add", {{"collection add Poster \"Open Sans\"", "made when missing"}}},
      {"collection remove", {{"collection remove Poster", "its families stay"}}},
      {"preview",
       {{"preview F.ttf --text Ağaç --out a.png", "a line drawn as PNG"},
        {"preview F.ttc --ps Font-Bold --out b.png", "a collection's face"}}},
  };
  auto it = examples.find(commandName);
  // The caller gets its own copy of the list. "info" gives two examples, the second with an empty
  // `what`, so a reader of the list must cope with a missing description.
  return it == examples.end() ? std::vector<Example>{} : it->second;
}

}  // namespace glifora::cli
