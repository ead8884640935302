#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include <lomvar/pages.hpp>

namespace lomvar {

// Windows delivers a fault on the faulting stack, and a plain inaccessible
// page leaves it no room, so the process would vanish without a word. A
// PAGE_GUARD page instead turns accessible on its first touch and gives the
// exception room to be reported; the handler below names it and aborts.
//
// [bookkeeping page: mapping marker][guard page][block ...]

namespace {
  constexpr uint64_t Marker = 0x6b636f6c62726176;  // "varblock"

  auto pageSize() -> size_t {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize ? size_t(info.dwPageSize) : 4096;
  }

  auto isOurGuard(uintptr_t address) -> bool {
    size_t page = pageSize();
    uintptr_t bookkeeping = (address & ~uintptr_t(page - 1)) - page;
    MEMORY_BASIC_INFORMATION info;
    if(!VirtualQuery((void*)bookkeeping, &info, sizeof info)) return false;
    if(info.State != MEM_COMMIT || info.Protect != PAGE_READWRITE) return false;
    uint64_t marker;
    memcpy(&marker, (const void*)bookkeeping, sizeof marker);
    return marker == Marker;
  }

  auto CALLBACK overflowHandler(EXCEPTION_POINTERS* exception) -> LONG {
    auto record = exception->ExceptionRecord;
    if(record->ExceptionCode == STATUS_GUARD_PAGE_VIOLATION && record->NumberParameters >= 2 &&
       isOurGuard(uintptr_t(record->ExceptionInformation[1]))) {
      fputs("lomvar: stack overflow in a cooperative thread\n", stderr);
      fflush(stderr);
      abort();
    }
    return EXCEPTION_CONTINUE_SEARCH;
  }
}

auto guardedAllocate(uint32_t size) -> void* {
  static PVOID handler = AddVectoredExceptionHandler(1, overflowHandler);
  (void)handler;
  size_t page = pageSize();
  size_t total = 2 * page + (size_t(size) + page - 1) / page * page;
  auto base = (unsigned char*)VirtualAlloc(nullptr, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if(!base) return nullptr;
  memcpy(base, &Marker, sizeof Marker);
  DWORD previous = 0;
  if(!VirtualProtect(base + page, page, PAGE_READWRITE | PAGE_GUARD, &previous)) {
    VirtualFree(base, 0, MEM_RELEASE);
    return nullptr;
  }
  return base + 2 * page;
}

auto guardedRelease(void* block) -> void {
  if(!block) return;
  VirtualFree((unsigned char*)block - 2 * pageSize(), 0, MEM_RELEASE);
}

}
