// A writer's change of a settings list, made on the copy it last saw,
// applied to the list as other writers have left it since. The window's page
// sends its lists whole; between its last look and its change, the command
// line may have starred a family or filled a collection, and sending the
// page's copy as it stands would undo that.
#pragma once

#include <string>
#include <vector>

#include "library/kayitlar.hpp"

namespace glifora {

// `yeni` is what the writer made of `onceki`; the result is `simdiki` with
// the writer's removals taken out and its additions appended. When nobody
// else changed the list (`simdiki == onceki`) that is `yeni` as it is.
std::vector<std::string> listeDegisikligi(const std::vector<std::string>& simdiki,
                                          const std::vector<std::string>& onceki,
                                          const std::vector<std::string>& yeni);

// The same for collections, matched by name: a collection the writer left
// as it was stays as `simdiki` has it; one it changed gets the writer's
// colour (when the writer changed that) and the writer's change of its
// families; one it removed goes, one it made (or renamed to) joins at the
// end, its families joined with those of a collection of that name that
// another writer made meanwhile.
std::vector<Koleksiyon> koleksiyonDegisikligi(const std::vector<Koleksiyon>& simdiki,
                                              const std::vector<Koleksiyon>& onceki,
                                              const std::vector<Koleksiyon>& yeni);

}  // namespace glifora
