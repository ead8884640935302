#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include <lomvar/pages.hpp>

namespace lomvar {

namespace {
  auto pageSize() -> size_t {
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? size_t(size) : 4096;
  }
}

// [page holding the mapping's length][guard page][block ...]
auto guardedAllocate(uint32_t size) -> void* {
  size_t page = pageSize();
  size_t total = 2 * page + (size_t(size) + page - 1) / page * page;
  void* mapping = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if(mapping == MAP_FAILED) return nullptr;
  auto base = (unsigned char*)mapping;
  memcpy(base, &total, sizeof total);
  if(mprotect(base + page, page, PROT_NONE) != 0) {
    munmap(base, total);
    return nullptr;
  }
  return base + 2 * page;
}

auto guardedRelease(void* block) -> void {
  if(!block) return;
  size_t page = pageSize();
  auto base = (unsigned char*)block - 2 * page;
  size_t total = 0;
  memcpy(&total, base, sizeof total);
  munmap(base, total);
}

}
