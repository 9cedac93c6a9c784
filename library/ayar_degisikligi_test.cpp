/*
 * Table-driven checks of the two merge functions. Each row holds the stored list, the copy the
 * writer started from, the writer's result and the expected merge, and is compared exactly, so
 * order counts as well as content. Rows share no state and can be added or moved freely.
 */
#include "library/ayar_degisikligi.hpp"

#include <gtest/gtest.h>

namespace glifora {
namespace {

using Dizeler = std::vector<std::string>;

// The window's star or unstar made on its copy, another process's change
// stored meanwhile: both stand.
TEST(AyarDegisikligi, AListChangeKeepsWhatAnotherWriterDidMeanwhile) {
  struct Durum {
    const char* ne;
    Dizeler simdiki, onceki, yeni, beklenen;
  };
  // The first row reorders on purpose: merging entry by entry would give {A, B, C}, so {B, A, C}
  // shows the writer's list was returned untouched. In the fourth, A stands in the writer's list
  // but also in `onceki`, so it is no addition and stays removed.
  const Durum durumlar[] = {
      {"nobody else changed it: the writer's list as it is",
       {"A", "B"},
       {"A", "B"},
       {"B", "A", "C"},
       {"B", "A", "C"}},
      {"starred elsewhere, then starred here", {"A", "X"}, {"A"}, {"A", "B"}, {"A", "X", "B"}},
      {"starred elsewhere, unstarred here", {"A", "X"}, {"A"}, {}, {"X"}},
      {"unstarred elsewhere, starred here", {}, {"A"}, {"A", "B"}, {"B"}},
      {"both starred the same", {"A", "B"}, {"A"}, {"A", "B"}, {"A", "B"}},
      {"unstarred elsewhere, unstarred here", {"B"}, {"A", "B"}, {"B"}, {"B"}},
  };
  for (const Durum& d : durumlar) {
    // The row's description is printed on a failure, and the remaining rows still run.
    EXPECT_EQ(listeDegisikligi(d.simdiki, d.onceki, d.yeni), d.beklenen) << d.ne;
  }
}

// Adds what plain lists lack: matching by name, the colour, and families merged inside a
// collection.
TEST(AyarDegisikligi, ACollectionChangeKeepsWhatAnotherWriterDidMeanwhile) {
  const Koleksiyon dergi{"Dergi", "#e76f51", {"A"}};
  const Koleksiyon kitap{"Kitap", "#2ec4b6", {"K"}};
  struct Durum {
    const char* ne;
    std::vector<Koleksiyon> simdiki, onceki, yeni, beklenen;
  };
  // A rename keeps its place only in the first row, where nothing changed elsewhere; merged, it
  // would be a removal plus an addition, giving {Kitap, Yeni}. In the row with the same name on
  // both sides, `onceki` is empty, so the writer's colour replaces the stored one and B follows X.
  const Durum durumlar[] = {
      {"nobody else changed them: the writer's list, renames in place",
       {dergi, kitap},
       {dergi, kitap},
       {{"Yeni", "#e76f51", {"A"}}, kitap},
       {{"Yeni", "#e76f51", {"A"}}, kitap}},
      {"a family added elsewhere, another added here",
       {{"Dergi", "#e76f51", {"A", "X"}}},
       {dergi},
       {{"Dergi", "#e76f51", {"A", "B"}}},
       {{"Dergi", "#e76f51", {"A", "X", "B"}}}},
      {"a family added elsewhere, the colour changed here",
       {{"Dergi", "#e76f51", {"A", "X"}}},
       {dergi},
       {{"Dergi", "#000000", {"A"}}},
       {{"Dergi", "#000000", {"A", "X"}}}},
      {"a collection made elsewhere, one made here",
       {dergi, kitap},
       {dergi},
       {dergi, {"Yazi", "#000000", {}}},
       {dergi, kitap, {"Yazi", "#000000", {}}}},
      {"a collection made elsewhere, another removed here", {dergi, kitap}, {dergi}, {}, {kitap}},
      {"one filled elsewhere, another emptied here",
       {{"Dergi", "#e76f51", {"A", "X"}}, kitap},
       {dergi, kitap},
       {dergi, {"Kitap", "#2ec4b6", {}}},
       {{"Dergi", "#e76f51", {"A", "X"}}, {"Kitap", "#2ec4b6", {}}}},
      {"the same name made on both sides: one collection, families of both",
       {{"Yazi", "#2ec4b6", {"X"}}},
       {},
       {{"Yazi", "#000000", {"B"}}},
       {{"Yazi", "#000000", {"X", "B"}}}},
      {"removed elsewhere, changed here: the change brings it back",
       {},
       {dergi},
       {{"Dergi", "#e76f51", {"A", "B"}}},
       {{"Dergi", "#e76f51", {"A", "B"}}}},
  };
  for (const Durum& d : durumlar) {
    EXPECT_EQ(koleksiyonDegisikligi(d.simdiki, d.onceki, d.yeni), d.beklenen) << d.ne;
  }
}

}  // namespace
}  // namespace glifora
