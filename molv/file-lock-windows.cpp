// LockFileEx on one byte: locks belong to the handle, so two holders in
// one process exclude each other too. Sharing everything lets any number
// of holders open the file at once; the byte lock alone decides.

#include <molv/file-lock.hpp>

#include <windows.h>

#include <molv/utf16.hpp>

namespace molv {

auto file_lock::open(const char* path, bool create) -> refusal {
  utf16_text name{path};
  constexpr DWORD Sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  DWORD access = create ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  HANDLE file = CreateFileW(name.buffer, access, Sharing, nullptr, create ? OPEN_ALWAYS : OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // LockFileEx asks for reading or writing: a lock file that is read-only,
  // or another user's, is locked through a handle for reading.
  if(file == INVALID_HANDLE_VALUE && create && GetLastError() == ERROR_ACCESS_DENIED) {
    file = CreateFileW(name.buffer, GENERIC_READ, Sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if(file == INVALID_HANDLE_VALUE) {
    DWORD found = GetFileAttributesW(name.buffer);
    if(found == INVALID_FILE_ATTRIBUTES) return create ? refusal::cannotMake : refusal::missing;
    if(found & FILE_ATTRIBUTE_DIRECTORY) return refusal::folder;
    return refusal::cannotOpen;
  }
  DWORD type = GetFileType(file);
  if(type != FILE_TYPE_DISK) {
    CloseHandle(file);
    return type == FILE_TYPE_PIPE ? refusal::pipe : refusal::device;
  }
  handle = intptr_t(file);
  return refusal::none;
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
