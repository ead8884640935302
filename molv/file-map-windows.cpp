// Windows body of the read-only file mapping.

#include <molv/file-map.hpp>

#include <windows.h>

#include <molv/host.hpp>
#include <molv/utf16.hpp>

namespace molv {

auto file_map::open(const string_view& path) -> bool {
  close();
  string name{path};
  if(host::isDeviceName(name.data())) return false;
  utf16_text wide{name.data()};
  HANDLE file = CreateFileW(wide.buffer, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if(file == INVALID_HANDLE_VALUE) return false;  // folders cannot be opened this way
  // Stored before the checks below, so that close() on each failure path releases the handle.
  _file = file;

  LARGE_INTEGER length;
  // The tests run left to right, so length is read only once GetFileSizeEx has filled it.
  // CreateFileMappingW fails on an empty file, hence the lower bound; a file of exactly 4 GiB is
  // refused, one a byte shorter passes.
  if(GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length) || length.QuadPart <= 0
  || uint64_t(length.QuadPart) >= MaximumSize) {
    close();
    return false;
  }
  HANDLE map = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if(!map) {
    close();
    return false;
  }
  _map = map;
  void* view = MapViewOfFile(map, FILE_MAP_READ, 0, 0, 0);
  if(!view) {
    close();
    return false;
  }
  _data = static_cast<const uint8_t*>(view);
  _size = uint64_t(length.QuadPart);
  _open = true;
  return true;
}

auto file_map::close() -> void {
  // open() never stores INVALID_HANDLE_VALUE, so null alone marks an absent handle.
  if(_data) UnmapViewOfFile(_data);
  if(_map) CloseHandle(static_cast<HANDLE>(_map));
  if(_file) CloseHandle(static_cast<HANDLE>(_file));
  _data = nullptr;
  _size = 0;
  _file = nullptr;
  _map = nullptr;
  _open = false;
}

}
