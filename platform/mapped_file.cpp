/*
 * Maps files read-only and keeps a process-wide SIGBUS handler informed of which addresses belong
 * to those mappings. Opening a file registers its range in a fixed table; releasing it takes the
 * range out again before unmapping. When a read faults, the handler looks the address up in the
 * table, patches the page if it is listed, and otherwise passes the signal on.
 */
#include "platform/mapped_file.hpp"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

#include "platform/regular_file.hpp"

namespace glifora::platform {
namespace {

// The live mappings, readable from the signal handler without locks. A slot
// holds [start, end) or zeros when free. More mappings than slots at once
// simply go unguarded.
struct Slot {
  std::atomic<std::uintptr_t> start{0};
  std::atomic<std::uintptr_t> end{0};
};
std::array<Slot, 256> g_slots;
struct sigaction g_previous {};

// Reads `start` before `end`, the reverse of the order in which `guard` stores them, so a
// published start is seen with its end.
bool guarded(std::uintptr_t address) {
  for (const Slot& slot : g_slots) {
    const std::uintptr_t start = slot.start.load(std::memory_order_acquire);
    if (start != 0 && address >= start && address < slot.end.load(std::memory_order_acquire)) {
      return true;
    }
  }
  return false;
}

// A fault in a guarded mapping means the file lost the page under it: put a
// private zero page in its place and let the read go on.
void onBusError(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (guarded(address)) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The page size is a power of two, so the mask rounds down to the page start: with 4096-byte
    // pages, 0x5007 becomes 0x5000.
    void* at = reinterpret_cast<void*>(address & ~(page - 1));
    // MAP_FIXED replaces this one page in place. Returning then repeats the faulting read, which
    // now succeeds.
    if (::mmap(at, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      return;
    }
  }
  // Not ours: behave as if this handler were never installed.
  if (g_previous.sa_flags & SA_SIGINFO) {
    g_previous.sa_sigaction(signal, info, context);
  } else if (g_previous.sa_handler != SIG_IGN && g_previous.sa_handler != SIG_DFL) {
    g_previous.sa_handler(signal);
  } else {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
  }
}

void installHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    // SA_SIGINFO supplies the fault address. SA_NODEFER leaves SIGBUS unblocked inside the
    // handler, so the final raise acts at once.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previous);
  });
}

void guard(void* data, std::size_t size) {
  installHandler();
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  for (Slot& slot : g_slots) {
    std::uintptr_t free = 0;
    // All ones marks the slot as taken while its end is still unset; no real address lies in such
    // a range. The exchange lets just one thread win a free slot.
    if (slot.start.compare_exchange_strong(free, ~std::uintptr_t{0}, std::memory_order_acq_rel)) {
      slot.end.store(start + size, std::memory_order_release);
      slot.start.store(start, std::memory_order_release);
      return;
    }
  }
}

void unguard(void* data) {
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  for (Slot& slot : g_slots) {
    if (slot.start.load(std::memory_order_acquire) == start) {
      // The end goes first: a handler that still sees the old start then finds an empty range.
      slot.end.store(0, std::memory_order_release);
      slot.start.store(0, std::memory_order_release);
      return;
    }
  }
}

}  // namespace

std::optional<MappedFile> MappedFile::open(const std::string& path, bool populate) {
  const FileDescriptor fd = openRegularFile(path);
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0) return std::nullopt;
  const auto size = static_cast<std::size_t>(st.st_size);
  // mmap rejects a length of zero, so an empty file gets a null mapping, which `release` ignores.
  if (size == 0) return MappedFile(nullptr, 0);
  void* data =
      ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd.get(), 0);
  if (data == MAP_FAILED) return std::nullopt;
  guard(data, size);
  return MappedFile(data, size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() { release(); }

void MappedFile::release() {
  if (!data_) return;
  // Must precede munmap: the kernel may hand the same addresses to another mapping at once, and a
  // slot still listing them would cover memory that is not ours.
  unguard(data_);
  ::munmap(data_, size_);
  data_ = nullptr;
}

}  // namespace glifora::platform
