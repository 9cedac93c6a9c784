// Starred families and collections: the lists the page keeps in the
// settings, changed the way the page changes them.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "library/kutuphane.hpp"

namespace glifora::cli {

namespace {

// The colour the page gives a collection made without one.
constexpr const char* kCollectionColour = "#2ec4b6";

// Compares exactly, so "inter" and "Inter" are different families to every command here.
bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

int listStars(const Arguments&) {
  for (const std::string& entry : Kutuphane::shared().ayarAnlik().yildiz) std::cout << entry << '\n';
  return kExitOk;
}

// The test and the append both work on the settings handed to the callback. A name given twice is
// stored once, because the second test already sees the first append.
int star(const Arguments& arguments) {
  Kutuphane::shared().ayarDegistir([&](Ayarlar& ayar) {
    for (const std::string& family : arguments.operands) {
      if (!contains(ayar.yildiz, family)) ayar.yildiz.push_back(family);
    }
  });
  return kExitOk;
}

int unstar(const Arguments& arguments) {
  Kutuphane::shared().ayarDegistir([&](Ayarlar& ayar) {
    // Removes every equal entry; a family without a star is passed over and the status is still 0.
    for (const std::string& family : arguments.operands) std::erase(ayar.yildiz, family);
  });
  return kExitOk;
}

int listCollections(const Arguments&) {
  for (const Koleksiyon& k : Kutuphane::shared().ayarAnlik().koleksiyonlar) {
    // Fields are set apart by two spaces because names may hold single ones: "Poster  #2ec4b6
    // Open Sans  Inter".
    std::cout << k.ad << "  " << k.renk;
    for (const std::string& family : k.aileler) std::cout << "  " << family;
    std::cout << '\n';
  }
  return kExitOk;
}

// The first operand names the collection and the rest are families. A name alone is accepted and
// makes an empty collection if there is none yet.
int addToCollection(const Arguments& arguments) {
  const std::string& name = arguments.operands.front();
  Kutuphane::shared().ayarDegistir([&](Ayarlar& ayar) {
    auto it = std::find_if(ayar.koleksiyonlar.begin(), ayar.koleksiyonlar.end(),
                           [&](const Koleksiyon& k) { return k.ad == name; });
    if (it == ayar.koleksiyonlar.end()) {
      ayar.koleksiyonlar.push_back(Koleksiyon{name, kCollectionColour, {}});
      // push_back can move the vector's storage and invalidates the end iterator in `it`, so it is
      // set again to the new last element before use.
      it = std::prev(ayar.koleksiyonlar.end());
    }
    for (auto family = arguments.operands.begin() + 1; family != arguments.operands.end(); ++family) {
      // Families already listed keep their place; new ones go to the end in the order given.
      if (!contains(it->aileler, *family)) it->aileler.push_back(*family);
    }
  });
  return kExitOk;
}

int removeCollection(const Arguments& arguments) {
  // Set inside the callback and read after ayarDegistir returns, to tell a removal from an unknown
  // name.
  bool found = false;
  Kutuphane::shared().ayarDegistir([&](Ayarlar& ayar) {
    // erase_if returns how many it removed, and it takes out every collection of that name.
    found = std::erase_if(ayar.koleksiyonlar, [&](const Koleksiyon& k) {
              return k.ad == arguments.operands.front();
            }) > 0;
  });
  return found ? kExitOk : fail(arguments.operands.front() + ": no such collection");
}

}  // namespace

// The listing commands keep both operand limits at 0. "collection remove" takes exactly one
// operand, so a name with spaces has to be quoted in the shell.
std::vector<Command> collectionCommands() {
  return {
      {.name = "stars", .summary = "List the starred families.", .run = listStars},
      {.name = "star",
       .synopsis = "FAMILY...",
       .summary = "Star families.",
       .minOperands = 1,
       .maxOperands = kAnyNumber,
       .run = star},
      {.name = "unstar",
       .synopsis = "FAMILY...",
       .summary = "Remove the star of families.",
       .minOperands = 1,
       .maxOperands = kAnyNumber,
       .run = unstar},
      {.name = "collections",
       .summary = "List the collections: name, colour and families.",
       .run = listCollections},
      {.name = "collection add",
       .synopsis = "NAME FAMILY...",
       .summary = "Add families to a collection, making it when there is none of that name.",
       .minOperands = 1,
       .maxOperands = kAnyNumber,
       .run = addToCollection},
      {.name = "collection remove",
       .synopsis = "NAME",
       .summary = "Remove a collection (its families stay in the library).",
       .minOperands = 1,
       .maxOperands = 1,
       .run = removeCollection},
  };
}

}  // namespace glifora::cli
