/*
 * Merges a writer's edit into a list that may have moved on: the difference between `onceki` and
 * `yeni` is replayed on `simdiki`. Collections are matched by name, and the families inside a
 * changed one go through the plain list merge.
 */
#include "library/ayar_degisikligi.hpp"

#include <algorithm>

namespace glifora {

namespace {

bool icinde(const std::vector<std::string>& liste, const std::string& s) {
  return std::find(liste.begin(), liste.end(), s) != liste.end();
}

template <typename Liste>
auto adli(Liste& liste, const std::string& ad) {
  return std::find_if(liste.begin(), liste.end(), [&](const Koleksiyon& k) { return k.ad == ad; });
}

}  // namespace

std::vector<std::string> listeDegisikligi(const std::vector<std::string>& simdiki,
                                          const std::vector<std::string>& onceki,
                                          const std::vector<std::string>& yeni) {
  // The writer's reordering survives only here; the merge below keeps the order of `simdiki`.
  if (simdiki == onceki) return yeni;
  std::vector<std::string> sonuc;
  for (const std::string& s : simdiki) {
    // With {A, X}, {A} and {}, A goes as the writer's removal, while X, which `onceki` never had,
    // stays.
    if (!(icinde(onceki, s) && !icinde(yeni, s)) && !icinde(sonuc, s)) sonuc.push_back(s);
  }
  for (const std::string& s : yeni) {
    if (!icinde(onceki, s) && !icinde(sonuc, s)) sonuc.push_back(s);
  }
  return sonuc;
}

std::vector<Koleksiyon> koleksiyonDegisikligi(const std::vector<Koleksiyon>& simdiki,
                                              const std::vector<Koleksiyon>& onceki,
                                              const std::vector<Koleksiyon>& yeni) {
  if (simdiki == onceki) return yeni;
  std::vector<Koleksiyon> sonuc = simdiki;
  for (const Koleksiyon& o : onceki) {
    if (adli(yeni, o.ad) == yeni.end()) {
      std::erase_if(sonuc, [&](const Koleksiyon& k) { return k.ad == o.ad; });
    }
  }
  for (const Koleksiyon& y : yeni) {
    const auto o = adli(onceki, y.ad);
    if (o != onceki.end() && *o == y) continue;  // left as it was
    const auto s = adli(sonuc, y.ad);
    if (s == sonuc.end()) {
      sonuc.push_back(y);
      continue;
    }
    if (o == onceki.end() || o->renk != y.renk) s->renk = y.renk;
    // For a name `onceki` lacks, the empty list makes the writer's families pure additions, so
    // none of those already stored are dropped.
    s->aileler = listeDegisikligi(
        s->aileler, o == onceki.end() ? std::vector<std::string>{} : o->aileler, y.aileler);
  }
  return sonuc;
}

}  // namespace glifora
