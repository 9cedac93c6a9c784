#include "docscan/pdf_deger.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace glifora::DosyaTarayici {
namespace {

bool bosluk(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}
bool ayirac(char c) { return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos; }
bool duz(char c) { return !bosluk(c) && !ayirac(c); }

int onaltilik(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Okuyucu {
 public:
  Okuyucu(std::string_view metin, std::size_t konum) : m_(metin), i_(konum) {}
  std::size_t konum() const { return i_; }

  std::optional<PdfDeger> deger(int derinlik) {
    atla();
    if (i_ >= m_.size() || derinlik > PDF_DERINLIK) return std::nullopt;
    const char c = m_[i_];
    if (m_.substr(i_, 2) == "<<") return sozluk(derinlik);
    if (c == '<') return onaltilikDizgi();
    if (c == '(') return dizgi();
    if (c == '[') return dizi(derinlik);
    if (c == '/') return ad();
    if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) return sayiYaDaReferans();
    const std::size_t bas = i_;
    while (i_ < m_.size() && duz(m_[i_])) ++i_;
    const std::string_view kelime = m_.substr(bas, i_ - bas);
    PdfDeger d;
    if (kelime == "true" || kelime == "false") {
      d.tur = PdfDeger::Tur::mantik;
      d.mantik = kelime == "true";
      return d;
    }
    if (kelime == "null") return d;
    return std::nullopt;
  }

 private:
  void atla() {
    while (i_ < m_.size()) {
      if (bosluk(m_[i_])) {
        ++i_;
      } else if (m_[i_] == '%') {
        while (i_ < m_.size() && m_[i_] != '\r' && m_[i_] != '\n') ++i_;
      } else {
        break;
      }
    }
  }

  std::optional<PdfDeger> sozluk(int derinlik) {
    i_ += 2;
    PdfDeger d;
    d.tur = PdfDeger::Tur::sozluk;
    while (true) {
      atla();
      if (i_ >= m_.size()) return std::nullopt;
      if (m_.substr(i_, 2) == ">>") {
        i_ += 2;
        return d;
      }
      if (m_[i_] != '/') return std::nullopt;
      auto anahtar = ad();
      auto deger_ = deger(derinlik + 1);
      if (!anahtar || !deger_) return std::nullopt;
      d.alanlar.insert_or_assign(std::move(anahtar->metin), std::move(*deger_));
    }
  }

  std::optional<PdfDeger> dizi(int derinlik) {
    ++i_;
    PdfDeger d;
    d.tur = PdfDeger::Tur::dizi;
    while (true) {
      atla();
      if (i_ >= m_.size()) return std::nullopt;
      if (m_[i_] == ']') {
        ++i_;
        return d;
      }
      auto oge = deger(derinlik + 1);
      if (!oge) return std::nullopt;
      d.ogeler.push_back(std::move(*oge));
    }
  }

  std::optional<PdfDeger> ad() {
    ++i_;
    PdfDeger d;
    d.tur = PdfDeger::Tur::ad;
    while (i_ < m_.size() && duz(m_[i_])) {
      const int y = m_[i_] == '#' && i_ + 2 < m_.size() ? onaltilik(m_[i_ + 1]) : -1;
      const int a = y >= 0 ? onaltilik(m_[i_ + 2]) : -1;
      if (a >= 0) {
        d.metin += static_cast<char>(y * 16 + a);
        i_ += 3;
      } else {
        d.metin += m_[i_++];
      }
    }
    return d;
  }

  std::optional<PdfDeger> onaltilikDizgi() {
    ++i_;
    PdfDeger d;
    d.tur = PdfDeger::Tur::dizgi;
    int yuksek = -1;
    for (; i_ < m_.size() && m_[i_] != '>'; ++i_) {
      if (bosluk(m_[i_])) continue;
      const int h = onaltilik(m_[i_]);
      if (h < 0) return std::nullopt;
      if (yuksek < 0) {
        yuksek = h;
      } else {
        d.metin += static_cast<char>(yuksek * 16 + h);
        yuksek = -1;
      }
    }
    if (i_ >= m_.size()) return std::nullopt;
    ++i_;
    if (yuksek >= 0)
      d.metin += static_cast<char>(yuksek * 16);  // an odd last digit is followed by 0
    return d;
  }

  std::optional<PdfDeger> dizgi() {
    ++i_;
    PdfDeger d;
    d.tur = PdfDeger::Tur::dizgi;
    int derinlik = 0;  // of balanced parentheses inside the string
    while (i_ < m_.size()) {
      char c = m_[i_++];
      if (c == '(') {
        ++derinlik;
      } else if (c == ')') {
        if (derinlik-- == 0) return d;
      } else if (c == '\\' && i_ < m_.size()) {
        c = m_[i_++];
        switch (c) {
          case 'n':
            c = '\n';
            break;
          case 'r':
            c = '\r';
            break;
          case 't':
            c = '\t';
            break;
          case 'b':
            c = '\b';
            break;
          case 'f':
            c = '\f';
            break;
          case '\r':  // a line continuation
            if (i_ < m_.size() && m_[i_] == '\n') ++i_;
            continue;
          case '\n':
            continue;
          default:
            if (c >= '0' && c <= '7') {
              int sekizlik = c - '0';
              for (int k = 0; k < 2 && i_ < m_.size() && m_[i_] >= '0' && m_[i_] <= '7'; ++k) {
                sekizlik = sekizlik * 8 + (m_[i_++] - '0');
              }
              c = static_cast<char>(sekizlik & 0xFF);
            }
        }
      }
      d.metin += c;
    }
    return std::nullopt;
  }

  std::optional<PdfDeger> sayiYaDaReferans() {
    const auto sayi = [&]() -> std::optional<double> {
      const std::size_t bas = i_;
      while (i_ < m_.size() && duz(m_[i_])) ++i_;
      const std::string kelime(m_.substr(bas, i_ - bas));
      if (kelime.empty() || kelime.size() > 40) return std::nullopt;
      char* son = nullptr;
      const double x = std::strtod(kelime.c_str(), &son);
      if (son != kelime.c_str() + kelime.size() || !std::isfinite(x)) return std::nullopt;
      return x;
    };
    const auto ilk = sayi();
    if (!ilk) return std::nullopt;
    PdfDeger d;
    d.tur = PdfDeger::Tur::sayi;
    d.sayi = *ilk;
    // "N G R": a reference, when two whole numbers and R follow each other.
    const std::size_t geri = i_;
    atla();
    if (i_ < m_.size() && m_[i_] >= '0' && m_[i_] <= '9') {
      const auto ikinci = sayi();
      atla();
      if (ikinci && i_ < m_.size() && m_[i_] == 'R' && (i_ + 1 >= m_.size() || !duz(m_[i_ + 1])) &&
          d.tamsayi(0, INT32_MAX) && *ikinci == std::floor(*ikinci) && *ikinci <= 65535) {
        ++i_;
        d.tur = PdfDeger::Tur::referans;
        d.no = static_cast<std::int64_t>(*ilk);
        d.nesil = static_cast<std::int64_t>(*ikinci);
        return d;
      }
    }
    i_ = geri;
    return d;
  }

  std::string_view m_;
  std::size_t i_;
};

}  // namespace

const PdfDeger* PdfDeger::alan(std::string_view anahtar) const {
  if (tur != Tur::sozluk) return nullptr;
  const auto it = alanlar.find(anahtar);
  return it == alanlar.end() ? nullptr : &it->second;
}

std::optional<std::int64_t> PdfDeger::tamsayi(std::int64_t enAz, std::int64_t enCok) const {
  if (tur != Tur::sayi || sayi != std::floor(sayi) || sayi < double(enAz) || sayi > double(enCok)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(sayi);
}

std::optional<PdfDeger> pdfDegerOku(std::string_view metin, std::size_t& konum) {
  Okuyucu okuyucu(metin, konum);
  auto d = okuyucu.deger(0);
  if (d) konum = okuyucu.konum();
  return d;
}

}  // namespace glifora::DosyaTarayici
