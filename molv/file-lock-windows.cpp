// LockFileEx on one byte: locks belong to the handle, so two holders in
// one process exclude each other too. Sharing everything lets any number
// of holders open the file at once; the byte lock alone decides.

#include <molv/file-lock.hpp>

#include <windows.h>

#include <molv/utf16.hpp>

namespace molv {

auto file_lock::open(const char* path, bool create) -> bool {
  utf16_text name{path};
  DWORD access = create ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  HANDLE file = CreateFileW(name.buffer, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if(file == INVALID_HANDLE_VALUE) return false;
  if(GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return false;
  }
  handle = intptr_t(file);
  return true;
}

auto file_lock::attempt(bool exclusive) -> int {
  OVERLAPPED place{};
  DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  if(LockFileEx(HANDLE(handle), flags, 0, 1, 0, &place)) return 1;
  DWORD error = GetLastError();
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? 0 : -1;
}

auto file_lock::close() -> void {
  if(locked) {
    OVERLAPPED place{};
    UnlockFileEx(HANDLE(handle), 0, 1, 0, &place);
  }
  CloseHandle(HANDLE(handle));
  handle = -1;
}

}
