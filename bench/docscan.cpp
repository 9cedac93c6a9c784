// Reading the font names of design documents, beside poppler's pdffonts on
// the same files: a PDF of 2,000 pages, a typical one of about 20 MB and a
// large one of about 300 MB that is mostly images (made by
// make_docscan_inputs.py on the first run), then a 2 GB sparse file and a
// document of zip bombs for the memory bound.
//
// Each scan runs in a child process so that its memory figures are its own:
// peak resident memory, and how much of it was pages of the mapped document
// (the kernel can drop those at any time; the rest is the scanner's own).
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/measure.hpp"
#include "docscan/dosya_tarayici.hpp"
#include "platform/mapped_file.hpp"

namespace {

using namespace glifora;
using namespace glifora::bench;
namespace fs = std::filesystem;

constexpr int SCAN_RUNS = 5;
constexpr int PDFFONTS_RUNS = 3;

struct ScanFigures {
  double seconds = 0;
  double cpuSeconds = 0;
  std::set<std::string> names;
  double peakMiB = 0;
  double filePagesMiB = 0;
};

// Scans in a child process; the child writes its figures and names to a pipe.
ScanFigures scanInChild(const fs::path& file) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::ostringstream out;
    std::vector<double> times, cpuTimes;
    std::set<std::string> names;
    for (int run = 0; run < SCAN_RUNS; ++run) {
      Stopwatch watch;
      const double cpu = threadCpuSeconds();
      if (auto mapped = platform::MappedFile::open(file.string(), false)) {
        names = DosyaTarayici::adlar(mapped->bytes());
        times.push_back(watch.seconds());
        cpuTimes.push_back(threadCpuSeconds() - cpu);
        if (run == SCAN_RUNS - 1) {
          out << median(times) << ' ' << median(cpuTimes) << ' ' << peakResidentBytes() << ' '
              << residentFileBytes() << '\n';
        }
      }
    }
    for (const std::string& name : names) out << name << '\n';
    const std::string text = out.str();
    (void)!::write(fds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);

  ScanFigures figures;
  std::istringstream in(text);
  std::int64_t peak = 0, filePages = 0;
  in >> figures.seconds >> figures.cpuSeconds >> peak >> filePages;
  figures.peakMiB = mebibytes(peak);
  figures.filePagesMiB = mebibytes(filePages);
  std::string name;
  std::getline(in, name);
  while (std::getline(in, name)) figures.names.insert(name);
  return figures;
}

// pdffonts' font names without subset prefixes, and its median time.
std::set<std::string> pdffonts(const fs::path& file, double& seconds, double& cpuSeconds) {
  std::vector<double> times, cpuTimes;
  std::string output;
  for (int run = 0; run < PDFFONTS_RUNS; ++run) {
    int status = 0;
    Stopwatch watch;
    const double cpu = childrenCpuSeconds();
    output = runCapture({"pdffonts", file.string()}, status);
    times.push_back(watch.seconds());
    cpuTimes.push_back(childrenCpuSeconds() - cpu);
  }
  seconds = median(times);
  cpuSeconds = median(cpuTimes);
  std::set<std::string> names;
  std::istringstream in(output);
  std::string line;
  for (int n = 0; std::getline(in, line); ++n) {
    if (n < 2) continue;
    std::string name = line.substr(0, line.find(' '));
    if (name.size() > 7 && name[6] == '+') name = name.substr(7);
    names.insert(name);
  }
  return names;
}

void compare(const fs::path& file) {
  const ScanFigures scan = scanInChild(file);
  double popplerSeconds = 0, popplerCpu = 0;
  const std::set<std::string> poppler = pdffonts(file, popplerSeconds, popplerCpu);
  std::size_t missed = 0;
  for (const std::string& name : poppler) missed += scan.names.count(name) == 0;
  std::printf("%-15s %7.1f MB | glifora %7.4f s, cpu %7.4f s (%5.0f MB/s) | pdffonts %7.3f s, cpu %7.3f s"
              " | %6.1fx faster (cpu %6.1fx) | fonts %zu/%zu found (+%zu more) | peak %.0f MiB, file pages %.0f\n",
              file.filename().c_str(), fs::file_size(file) / 1e6, scan.seconds, scan.cpuSeconds,
              fs::file_size(file) / 1e6 / scan.seconds, popplerSeconds, popplerCpu,
              popplerSeconds / scan.seconds, popplerCpu / scan.cpuSeconds, poppler.size() - missed,
              poppler.size(), scan.names.size() - (poppler.size() - missed), scan.peakMiB,
              scan.filePagesMiB);
}

// A document of streams that each inflate far beyond the limits.
void writeZipBombs(const fs::path& file) {
  std::string zeros(1 << 20, '\0');
  std::string bomb;
  z_stream z{};
  deflateInit(&z, 1);
  std::vector<char> out(1 << 16);
  for (int mb = 0; mb < 1024; ++mb) {
    z.next_in = reinterpret_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(zeros.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, mb == 1023 ? Z_FINISH : Z_NO_FLUSH);
      bomb.append(out.data(), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  std::ofstream f(file, std::ios::binary);
  for (int i = 0; i < 20; ++i) f << "1 0 obj\n<< >>\nstream\n" << bomb << "\nendstream\nendobj\n";
}

void boundedMemory(const fs::path& folder) {
  const fs::path sparse = folder / "sparse-2GB.bin";
  if (!fs::exists(sparse)) {
    std::ofstream f(sparse, std::ios::binary);
    f.seekp(2LL << 30);
    f << "/BaseFont /AtTheEnd\n";
  }
  const fs::path bombs = folder / "zip-bombs.pdf";
  if (!fs::exists(bombs)) writeZipBombs(bombs);
  for (const fs::path& file : {sparse, bombs}) {
    const ScanFigures scan = scanInChild(file);
    std::printf("%-15s %7.1f MB | glifora %7.3f s, cpu %7.3f s | names %zu | peak %.0f MiB, file pages %.0f,"
                " own %.0f\n",
                file.filename().c_str(), fs::file_size(file) / 1e6, scan.seconds, scan.cpuSeconds,
                scan.names.size(),
                scan.peakMiB, scan.filePagesMiB, scan.peakMiB - scan.filePagesMiB);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path(GLIFORA_BENCH_DATA) / "docscan";
  int status = 0;
  const std::string maker = std::string(GLIFORA_SOURCE_DIR) + "/bench/make_docscan_inputs.py";
  runCapture({"/usr/bin/python3", maker, folder.string()}, status);
  if (status != 0) {
    std::fprintf(stderr, "bench docscan: could not make the input documents (ghostscript, qpdf?)\n");
    return 1;
  }
  std::printf("scan: median of %d runs in one process (page cache warm); pdffonts: median of %d\n",
              SCAN_RUNS, PDFFONTS_RUNS);
  for (const char* name : {"many-pages.pdf", "typical.pdf", "large.pdf"}) compare(folder / name);
  boundedMemory(folder);
  return 0;
}
