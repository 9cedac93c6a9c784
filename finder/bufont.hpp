// The image font finder: from a picture of lettering to the library faces
// (and, where their data exists, web families) whose letter shapes look most
// like it.
//
// The road of one search: the picture is decoded at a bounded size
// (gorselOku), one line of text is recognised, cut out and cleaned into a
// two-level bitmap (sorgu), and every library face draws the recognised text
// (adayCiz). A coarse pass compares small ink-density grids of every face; the
// best 75 and the 50 the embedding likes go on to a fine pass (inceGecis)
// with larger grids, whole-word signatures, letter-by-letter and aligned
// comparison under the spellings that match best (puanla, harfPuanla,
// hizaliPuanla).
//
// Scores are 32-bit floats, higher is better, at most 1; −9 (YOK) means no
// score. Static operations are pure and run on any thread; the shared object
// owns the font cache.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "embedding/ag_onbellek.hpp"
#include "embedding/font_ag.hpp"
#include "finder/font_onbellegi.hpp"
#include "library/kayitlar.hpp"
#include "platform/vision/image.hpp"
#include "platform/vision/text_drawing.hpp"
#include "platform/vision/text_recognition.hpp"

namespace glifora {

class WebDizin;

class BuFont {
 public:
  // ---- Images and grey bitmaps --------------------------------------------

  // 8-bit grey bitmap, rows from the top, 0 black, 255 white; a pixel is ink
  // when below 128.
  struct Gri {
    std::int64_t w = 0;
    std::int64_t h = 0;
    std::vector<std::uint8_t> p;
    bool operator==(const Gri&) const = default;
  };
  // A box: column and row of its top-left pixel, width and height.
  struct Kutu {
    std::int64_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Kutu&) const = default;
  };
  using Gorsel = platform::Image;
  using Png = std::vector<std::uint8_t>;

  static constexpr float YOK = -9.0f;  // no score
  static constexpr int GORSEL_SINIRI = 4096;  // longest side of a decoded picture

  // The 13 lower-case extensions that count as images.
  static const std::vector<std::string>& gorselUzantilari();
  // True when the path's extension, lower-cased, is one of them.
  static bool gorselMi(std::string_view yol);

  // The picture in the file, oriented, its longer side at most 4096, with any
  // transparency flattened; nothing when the file cannot be read as an image.
  static std::optional<Gorsel> gorselOku(const std::string& yol);
  // The picture without transparency: light lettering on a see-through ground
  // lands on near-black, anything else on white. Unchanged when it has none.
  static Gorsel duzZemin(Gorsel gorsel);
  // A grey bitmap out of an 8-bit surface of `satir` bytes per row.
  static Gri griAl(std::int64_t w, std::int64_t h, std::int64_t satir, const std::uint8_t* bellek);
  static std::uint8_t otsu(const Gri& g);
  // Black and white at Otsu's threshold.
  static Gri ikile(Gri g);
  // The box of the ink; nothing when there is none.
  static std::optional<Kutu> kutu(const Gri& g);
  static std::optional<Png> png(const Gri& g);

  // ---- Reading the text ---------------------------------------------------

  struct Sorgu {
    std::string metin;                 // the chosen line's text
    Gri g;                             // the line, black on white, at most 400 high
    Kutu k;                            // the ink box in g
    std::vector<std::string> adaylar;  // up to three readings, best first
    double okumaGuveni = 1;            // how far the recogniser trusts the reading, 0 to 1
    float bulanik = 0;                 // the line's blur before binarising (bulaniklik)
  };
  // The most prominent line of text in the picture, or nothing.
  static std::optional<Sorgu> sorgu(const Gorsel& gorsel);
  // The same from lines that a recogniser already found in the picture.
  static std::optional<Sorgu> sorgu(const Gorsel& gorsel,
                                    const std::vector<platform::RecognizedLine>& satirlar);
  // The bitmap with the ink pieces outside the text band [bandBas, bandSon)
  // and the specks turned white.
  static Gri parcaSuz(Gri g, std::int64_t bandBas, std::int64_t bandSon);
  // The spellings the candidates are drawn in, without duplicates.
  static std::vector<std::string> varyantlar(const Sorgu& s);
  // PNG of the tight crop around the ink box.
  static std::optional<Png> sikiPng(const Sorgu& s);

  // ---- Blur (bulaniklik.cpp) ------------------------------------------------

  // The blur of a grey line `gri` about its ink, `ikili` being the line
  // binarised and `k` the ink box in it: the spread σ of its ink edges beyond
  // a sharp drawing's, over the box's height; 0 for a line blurred by less
  // than 0.6 pixels, for a box under 40 rows and for a mismatched pair.
  static float bulaniklik(const Gri& gri, const Gri& ikili, Kutu k);
  // The bitmap blurred by σ = `sigma` pixels and binarised at its Otsu
  // threshold, as a blurred line is read; unchanged under 0.6 pixels.
  static Gri bulaniklastir(const Gri& g, double sigma);

  // ---- Letters and signatures ---------------------------------------------

  struct Doku {
    std::int64_t ink = 0;    // ink pixels
    std::int64_t cevre = 0;  // outline count
    std::int64_t delik = 0;  // holes
  };
  struct Imza {
    float dolu = 0;
    float delik = 0;
    float kalin = 0;
    std::vector<float> kenar;
  };
  struct Harf {
    std::int64_t delik = 0;
    float oran = 0;
    float ust = 0;
    float boy = 0;
    float dolu = 0;
    std::vector<float> izgara;
    std::vector<float> kenar;
    std::int64_t W = 0;
  };
  struct HarfSorgu {
    std::vector<Harf> harfler;
    float kalin = 0;
    float delik = 0;
  };
  static constexpr std::int64_t HH = 32;  // rows of a letter grid

  static std::vector<float> ozellik(const Gri& g, Kutu k, std::int64_t gw, std::int64_t gh,
                                    bool bulanik = false);
  static std::vector<float> kenar(const std::vector<float>& p, std::int64_t w, std::int64_t h);
  static std::vector<Kutu> harfKutulari(const Gri& g, Kutu k);
  static Doku doku(const Gri& g, Kutu k);
  static Imza imza(const Gri& g, Kutu k, std::int64_t harfSayisi, std::int64_t gw,
                   std::int64_t gh);
  static HarfSorgu harfBilgi(const Gri& g, const std::vector<Kutu>& kutular, std::int64_t ustRef,
                             std::int64_t boyRef, const std::vector<std::int64_t>* Wler = nullptr);

  // ---- Drawing and scoring ------------------------------------------------

  using Font = std::shared_ptr<const platform::DrawingFont>;
  // A candidate's drawing, black on white, and how many characters it lacks.
  struct Cizim {
    Gri g;
    std::int64_t eksik = 0;
  };
  using Cizici = std::function<std::optional<Cizim>(const std::string&)>;

  // Weights of the signature scores (puan.cpp): the two cosines share one
  // point, each difference is a penalty.
  static constexpr float KOSINUS_PAYI = 0.5f;         // of the grid's and of the edges' cosine each
  static constexpr float DOLULUK_AGIRLIGI = 0.8f;     // per unit of ink density apart
  static constexpr float DELIK_AGIRLIGI = 0.08f;      // per counter apart, at most one counter
  static constexpr float KALINLIK_AGIRLIGI = 1.0f;    // per unit of stroke width apart
  static constexpr float HARF_DELIK_AGIRLIGI = 0.1f;  // per counter apart in one letter, up to two
  // Ink rows from which the query's word and letter signatures are measured;
  // a lower query is compared by its grid alone.
  static constexpr std::int64_t IMZA_EN_AZ_BOY = 30;
  static constexpr float HARF_PAYI = 0.7f;    // share of the letter score in a fine score
  static constexpr float KELIME_PAYI = 0.3f;  // share of the word score beside the letter score
  static constexpr std::int64_t CIZIM_SINIRI = 80;  // UTF-16 units a drawing may hold

  // The text (UTF-8) drawn with the font; nothing when it is empty, 80 or more
  // UTF-16 units long, or too large to draw.
  static std::optional<Cizim> adayCiz(const platform::DrawingFont& font, std::string_view metin);
  static std::optional<float> puanla(const std::optional<Cizim>& aday, const std::vector<float>& q,
                                     std::int64_t gw, std::int64_t gh, double oran,
                                     const Imza* kelimeImzasi = nullptr,
                                     std::int64_t harfSayisi = 1);
  // Letters already drawn and measured for this candidate; see olcum.hpp.
  struct HarfOnbellegi;
  static std::optional<float> harfPuanla(const HarfSorgu& harfImzalari, std::string_view metin,
                                         const Cizici& ciz, HarfOnbellegi* onbellek = nullptr);
  static float kosinus(const std::vector<float>& a, const std::vector<float>& b);
  // The query as the aligned comparison takes it (hizali.cpp), made once per
  // search: its ink box's grid, its letter boxes and each letter's cells of
  // the grid (columns [c0, c1), rows [r0, r1)).
  struct HizaliSorgu {
    Kutu k;
    std::int64_t sutun = 0;
    std::vector<float> izgara;
    std::vector<Kutu> harfler;
    struct Hucreler {
      std::int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    };
    std::vector<Hucreler> hucreler;
  };
  static HizaliSorgu hizaliSorgu(const Gri& g, Kutu k);
  // The candidate's drawing against the query, its letters aligned on the
  // query's; nothing when the drawing has no ink.
  static std::optional<float> hizaliPuanla(const HizaliSorgu& Q, const std::optional<Cizim>& aday);
  // Grid rows of the coarse pass and of the fine pass.
  static constexpr std::int64_t KABA_SATIR = 32;
  static constexpr std::int64_t INCE_SATIR = 48;
  // What the fine pass compares every candidate with, made once per search
  // (ince.cpp): the spellings, the large grid, the word and letter
  // signatures where the query allows them, and the aligned comparison's query.
  struct InceSorgu {
    std::vector<std::string> yazimlar;
    std::vector<float> q;
    std::int64_t gw = 0;
    double oran = 1;
    std::optional<Imza> kelimeImzasi;
    std::int64_t harfSayisi = 1;
    std::optional<HarfSorgu> harfImzalari;
    HizaliSorgu hizali;
    float bulanik = 0;  // the query's blur, which each word drawing is given
  };
  static InceSorgu inceSorgu(const Sorgu& s, double oran, std::vector<std::string> yazimlar,
                             std::int64_t harfSayisi, std::optional<HarfSorgu> harfImzalari,
                             bool imzaOlur);
  // A candidate's fine score, drawing with `ciz`: the best over the
  // spellings; YOK when no spelling can be drawn and scored.
  static float incePuanla(const InceSorgu& Q, const Cizici& ciz);
  // The same per spelling, in the order of Q.yazimlar; nothing for a
  // spelling that cannot be drawn and scored.
  static std::vector<std::optional<float>> yazimPuanlari(const InceSorgu& Q, const Cizici& ciz);
  // The fine pass of both searches (ince_gecis.cpp): the fine scores of
  // `adaySayisi` candidates given best first by the pre-selection, candidate
  // j drawing with ciz(j, text). The first few are scored in every
  // spelling; the rest only in the spellings that came close to the best
  // among those, so that a text read in many spellings costs about as much
  // as one read in a few. `kalanYazimlar`, when given, receives the
  // spellings the rest were scored in.
  using AdayCizici = std::function<std::optional<Cizim>(std::size_t, const std::string&)>;
  static std::vector<float> inceGecis(const InceSorgu& Q, std::size_t adaySayisi,
                                      const AdayCizici& ciz,
                                      std::vector<std::string>* kalanYazimlar = nullptr);
  // The network's weight in a search whose best shape score is `enIyi`
  // (guven.cpp): FONTAG_PAY while no candidate matches the picture closely,
  // which is how degraded pictures and unknown faces look, up to three times
  // that where none matches it at all, falling to none where one matches it
  // as only the face that drew it does; and falling to none as well as the
  // best finalist's lead `onde` over every other family's grows to 0.05.
  static float agPayi(float enIyi, float onde = 0);
  // The best shape score's lead over the best of a finalist of another
  // family (`aileler`, one per finalist); 0 when there is none.
  static float sekilOnu(const std::vector<float>& ince, const std::vector<std::string_view>& aileler);
  // The trust in a recognised text whose best shape score is `enIyi`, the
  // picture showing `kutular` letter boxes for `harfler` letters.
  static float metinGuveni(float enIyi, std::size_t kutular, std::size_t harfler);
  // Shape score a blended with embedding score b under the embedding weight.
  static float birlestir(float a, float b, float agPay = 1.0f);

  // ---- Embedding prototypes ------------------------------------------------

  using Vektor = std::vector<float>;  // an embedding vector
  // A drawing as the embedding takes it: the image with its ink box.
  static std::optional<FontAg::Cizim> agCizimi(std::optional<Cizim> cizim);
  // One prototype or nothing per face, from the embedding cache; with
  // `hesapla`, the missing ones of loaded fonts are computed and cached.
  std::vector<std::optional<Vektor>> agPrototipler(const std::vector<Yuz>& yuzler,
                                                   const std::vector<Font>& fontlar,
                                                   bool hesapla = true);
  // Computes every missing prototype of the faces and of both catalogs,
  // reporting (done, total); returns at once when a preparation runs or when
  // there is no network. Searches meanwhile compute no prototypes.
  void agHazirla(const std::vector<Yuz>& yuzler,
                 const std::function<void(std::int64_t, std::int64_t)>& ilerleme);
  // The library faces whose prototypes lie closest to face `id`'s, faces of
  // other families first, at most `ilk`; nothing when `id` is not a live face
  // or no prototype can be made for it. A face whose PostScript name an
  // earlier face has is compared as that face, which the search keeps.
  // `hesaplanan` receives how many prototypes had to be computed.
  std::optional<std::vector<std::pair<std::int64_t, float>>> benzerler(
      std::int64_t id, const std::vector<Yuz>& yuzler, std::int64_t ilk,
      std::int64_t* hesaplanan = nullptr);

  // ---- The DaFont index ---------------------------------------------------

  // Families known only by an embedding prototype and an information row:
  // name, page name on the DaFont site, category.
  struct DaFontDizin {
    std::int64_t n = 0;
    std::vector<float> P;  // n × 128, family after family
    std::vector<std::vector<std::string>> bilgi;
  };
  // The index from its prototype file ("DFP1", half floats) and its rows.
  static std::optional<DaFontDizin> dafontYukle(const std::string& protoYolu,
                                                const std::string& bilgiYolu);
  // Writes the index's two files the way dafontYukle reads them; false when
  // either cannot be written.
  static bool dafontYaz(const DaFontDizin& dizin, const std::string& protoYolu,
                        const std::string& bilgiYolu);
  // An IEEE 754 half-precision value widened, and a float narrowed to one
  // (rounded to the nearest, ties to even).
  static float yarim(std::uint16_t h);
  static std::uint16_t yarimYap(float x);
  // What is added to a DaFont similarity before it is ranked with catalog
  // families: "FONTAG_DF" as a number, −0.25 when unset or not a number.
  static float dfPay();
  // The finder's index (the resources "dafont.bin" and "dafont_bilgi.json"),
  // loaded at the first call; nothing when absent or damaged.
  std::shared_ptr<const DaFontDizin> dafontD();
  // At most `adet` families most similar to the query vector, best first.
  std::vector<std::pair<std::int64_t, float>> dafontAra(const std::vector<float>& q,
                                                        std::int64_t adet);

  // ---- The search ---------------------------------------------------------

  struct Sonuc {
    std::string metin;
    // How far the text can be trusted, 0 to 1: 1 for the user's own text;
    // for a recognised one, how well the best faces drawing it match the
    // picture and its letters, and how far the recogniser trusts it. At 0
    // the reading is likely junk, and the faces are ranked by the picture
    // alone.
    float metinGuveni = 1;
    std::optional<Png> kirpik;
    std::optional<Png> siki;
    std::vector<std::pair<std::int64_t, float>> adaylar;  // face id, score
    struct Web {
      std::int64_t no = 0;
      float puan = 0;
      std::int64_t kaynak = 0;  // 0 "gf", 1 "kt", 2 DaFont
    };
    std::vector<Web> web;
  };
  // What one search did, for measuring it: seconds spent in each part, and
  // the faces that reached the fine pass.
  struct Iz {
    double okuma = 0;  // reading the text
    double kaba = 0;   // coarse pass
    double ag = 0;     // embedding: query vector, prototypes, pre-selection
    double ince = 0;   // fine pass
    double web = 0;    // web catalogs and the DaFont index
    double png = 0;    // the crops' PNG encoding
    std::vector<std::int64_t> inceAdaylar;  // face ids
    // The first face by shape alone, before the network's share, and its score.
    std::int64_t sekilIlk = -1;
    float sekilPuani = YOK;
    std::int64_t agIlk = -1;  // the finalist most like the picture to the network
  };

  static BuFont& shared();

  // Nothing when the picture holds no usable line of text.
  std::optional<Sonuc> ara(const Gorsel& gorsel, const std::optional<std::string>& metin,
                           const std::vector<Yuz>& yuzler, std::int64_t ilk = 30,
                           std::int64_t webIlk = 8, Iz* iz = nullptr);
  // The same from an already read query (the text recognition skipped).
  std::optional<Sonuc> ara(Sorgu s, const std::optional<std::string>& metin,
                           const std::vector<Yuz>& yuzler, std::int64_t ilk = 30,
                           std::int64_t webIlk = 8, Iz* iz = nullptr);

  // Live faces, the first of each PostScript name, in list order.
  static std::vector<Yuz> tekler(const std::vector<Yuz>& yuzler);
  // One font (size 64) or nothing per face, from the cache or loaded into it
  // (the cache keeps the FONT_ONBELLEGI most recently used, see font_onbellegi.hpp).
  std::vector<Font> fontlariYukle(const std::vector<Yuz>& yuzler);

  // ---- Web catalogs (web_arama.cpp) ----------------------------------------

  using Dizin = std::shared_ptr<const WebDizin>;
  using Bulunan = std::vector<std::pair<std::int64_t, float>>;  // family index, score

  // Grid columns for a text box `oran` times as wide as high at `satir` rows:
  // oran × satir, at least 16 and at most 16 × satir.
  static std::int64_t izgaraSutunlari(double oran, std::int64_t satir);
  // The catalog of a source: 0 "webdizin", 1 "katalog" (loaded on first use);
  // nothing for another source or a catalog that is missing or damaged.
  Dizin dizin(std::int64_t kaynak);
  // The family name of a source's entry; "" when there is none.
  std::string webAile(std::int64_t kaynak, std::int64_t no);
  // Source name and page address of the "katalog" families, by family name;
  // empty when the resource is missing or damaged.
  const std::map<std::string, std::vector<std::string>>& katalogBilgi();
  // The text drawn in a catalog family at size 64; nothing when the text is
  // empty or longer than 79 scalars, or the drawing would be too large.
  static std::optional<Cizim> atlasCiz(const WebDizin& dizin, std::size_t aile,
                                       std::string_view metin);
  // Families too slow to draw to be searched, measured once per prefix.
  std::set<std::int64_t> yavasFontlar(const WebDizin& dizin, const std::string& onek);
  // One embedding prototype or nothing per family; missing ones are computed
  // only when `hesapla`.
  std::vector<std::optional<Vektor>> webPrototipler(const WebDizin& dizin,
                                                    const std::string& onek = "gf",
                                                    bool hesapla = true);
  // The catalog's families most like the query, best first, at most `kac`,
  // one per family name.
  Bulunan dizindeAra(const WebDizin& dizin, const std::string& onek, const Sorgu& s,
                     const std::optional<Vektor>& e, double oran,
                     const std::vector<std::string>& yazimlar, std::int64_t harfSayisi,
                     const std::optional<HarfSorgu>& harfImzalari, bool imzaOlur, std::int64_t kac);
  // A family's key in the embedding cache: prefix|index|name|weight.
  static std::string dizinAnahtari(const WebDizin& dizin, const std::string& onek, std::size_t i);
  // The network's prototypes of the given families, computed.
  static std::vector<std::optional<Vektor>> dizinPrototipHesapla(
      const WebDizin& dizin, const std::vector<std::size_t>& aileler);
  // The prototypes that ship beside a catalog (dizin_prototipleri.cpp), for
  // the families of these cache keys; nothing when the file is missing,
  // damaged, made for other families, or another network is in use.
  static std::optional<std::vector<std::optional<Vektor>>> hazirPrototipOku(
      const std::string& yol, const std::vector<std::string>& anahtarlar);
  // The resource that holds them: "webdizin_ag.bin" for "gf", "katalog_ag.bin" for "kt".
  static std::string hazirPrototipDosyasi(const std::string& onek);
  static bool hazirPrototipYaz(const std::string& yol, const std::vector<std::string>& anahtarlar,
                               const std::vector<std::optional<Vektor>>& liste);
  // A catalog score: shape score f blended with similarity s, "kt" a little lower.
  static float webPuani(float f, float s, const std::string& onek, float agPay = FontAg::agPay());
  // A PNG preview of the family drawing the text, transparent around it;
  // nothing when it cannot be made.
  static constexpr double ONIZLEME_BOYU = 150;
  std::optional<Png> webOnizleme(std::int64_t no, std::string_view metin,
                                 double boy = ONIZLEME_BOYU, std::int64_t kaynak = 0);

  // The web catalogs' families (and DaFont's) whose prototypes lie closest
  // to face `id`'s, best first, at most `webIlk`, one per family name and
  // none of the face's own family; empty when `id` is not a live face, no
  // prototype can be made for it or no catalog is there. Catalog prototypes
  // are computed where missing unless a preparation runs, as in a search.
  std::vector<Sonuc::Web> webBenzerleri(std::int64_t id, const std::vector<Yuz>& yuzler,
                                        std::int64_t webIlk);

  BuFont() = default;
  BuFont(const BuFont&) = delete;
  BuFont& operator=(const BuFont&) = delete;

 private:
  std::mutex kilit;
  FontOnbellegi<Font> fontlar;
  bool hazirlaniyor = false;

  // Blends the finalists' fine scores `ince` (one per entry of `adaylar`,
  // indices into `yuzler`) with their similarity to the query vector e in
  // `agPuan` (one per face, YOK where unknown), first making the missing
  // prototypes of the best finalists when `hesapla`; with `yalnizAg` the
  // similarity alone decides (the text that drew them is not to be trusted).
  void agBirlestir(const Vektor& e, const std::vector<Yuz>& yuzler, const std::vector<Font>& fontlar,
                   const std::vector<std::size_t>& adaylar, bool hesapla, bool yalnizAg,
                   std::vector<float>& agPuan, std::vector<float>& ince);
  // The web step of a search: both catalogs, merged by family name.
  std::vector<Sonuc::Web> webAdimi(const Sorgu& s, const std::optional<Vektor>& e, double oran,
                                   const std::vector<std::string>& yazimlar,
                                   std::int64_t harfSayisi,
                                   const std::optional<HarfSorgu>& harfImzalari,
                                   std::int64_t webIlk);
  // The best `webIlk` of the web candidates, one per family name (lower-
  // cased), leaving out the family `disarida` ("" for none).
  std::vector<Sonuc::Web> enIyiAileler(std::vector<Sonuc::Web> liste, std::int64_t webIlk,
                                       const std::string& disarida);
  // agPayi by the best shape score alone.
  static float agPayiSekil(float enIyi);
  // Guarded by kilit: the catalogs (tried once each), their information, the
  // slow families and the complete prototype lists by prefix.
  struct Yuklenen {
    bool denendi = false;
    Dizin dizin;
  };
  Yuklenen web, katalog;
  bool katalogBilgiDenendi = false;
  std::map<std::string, std::vector<std::string>> katalogBilgi_;
  std::map<std::string, std::set<std::int64_t>> yavasF;
  std::map<std::string, std::vector<std::optional<Vektor>>> dizinProto;
  std::optional<std::shared_ptr<const DaFontDizin>> dafont;  // set once tried
  // The embedding cache, made at first use; only touched under `kilit`.
  AgOnbellek& agOnb();
  std::unique_ptr<AgOnbellek> agOnb_;
};

}  // namespace glifora
