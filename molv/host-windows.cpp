// Windows bodies of the host file system calls: UTF-16 paths through the
// wide-character C library and the file API.

#include <molv/host.hpp>

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <wchar.h>

#include <cerrno>
#include <cstdlib>

#include <molv/utf16.hpp>

namespace molv::host {

auto fromWide(const wchar_t* text) -> string {
  utf8_text converted{text};
  string result{(const char*)converted.buffer};
  result.replace("\\", "/");
  return result;
}

namespace {
  // Trailing separators make some calls look at the folder a link points to.
  auto withoutTrailingSeparator(const char* path) -> string {
    string result{path ? path : ""};
    result.replace("\\", "/");
    result.removeSuffix("/");
    return result;
  }

  auto attributes(const char* path) -> DWORD {
    utf16_text name{path};
    return GetFileAttributesW(name.buffer);
  }
}

auto isDeviceName(const char* path) -> bool {
  string name{path ? path : ""};
  name.replace("\\", "/");
  if(name.beginsWith("//./")) return true;
  // "//?/" passes a path on unparsed: a drive's or a share's file is one.
  if(!name.beginsWith("//?/")) return false;
  string rest = slice(name, 4);
  bool drive = rest.size() >= 3 && rest[1] == ':' && rest[2] == '/';
  string share = slice(rest, 0, 4);
  return !drive && share.uppercase() != "UNC/";
}

// A pipe's or device's handle is no disk file's: refused at once, before
// a read could wait on it for good. Names such as "NUL" or "COM1" open such
// devices in any folder.
auto openFile(const char* path, const char* mode) -> FILE* {
  if(isDeviceName(path)) return errno = EINVAL, nullptr;
  utf16_text name{path};
  utf16_text how{mode};
  FILE* fp = _wfopen(name.buffer, how.buffer);
  if(fp && GetFileType((HANDLE)_get_osfhandle(_fileno(fp))) != FILE_TYPE_DISK) {
    std::fclose(fp);
    return errno = EINVAL, nullptr;
  }
  return fp;
}

// CREATE_NEW fails on any existing name, a link included. Sharing neither
// writing nor deletion is the hold: until the handle closes (the system
// closes it when the process dies) no one else may delete the file, and the
// handle's own DELETE access lets it be renamed while open.
auto createFile(const char* path) -> FILE* {
  utf16_text name{path};
  HANDLE handle = CreateFileW(name.buffer, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if(handle == INVALID_HANDLE_VALUE) return nullptr;
  int fd = _open_osfhandle(intptr_t(handle), _O_RDWR | _O_BINARY);
  if(fd < 0) {
    CloseHandle(handle);
    DeleteFileW(name.buffer);
    return nullptr;
  }
  FILE* fp = _fdopen(fd, "w+b");
  if(!fp) {
    _close(fd);
    DeleteFileW(name.buffer);
  }
  return fp;
}

auto seekFile(FILE* fp, int64_t offset) -> bool {
  return _fseeki64(fp, offset, SEEK_SET) == 0;
}

auto fileLength(FILE* fp) -> int64_t {
  if(_fseeki64(fp, 0, SEEK_END) != 0) return -1;
  int64_t length = _ftelli64(fp);
  if(_fseeki64(fp, 0, SEEK_SET) != 0) return -1;
  return length;
}

auto stamp(const char* path, Stamp& result) -> bool {
  result = {};
  utf16_text name{path};
  WIN32_FILE_ATTRIBUTE_DATA data;
  if(!GetFileAttributesExW(name.buffer, GetFileExInfoStandard, &data)) return false;
  auto time = [](const FILETIME& value) { return int64_t(uint64_t(value.dwHighDateTime) << 32 | value.dwLowDateTime); };
  result.size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  result.modified = time(data.ftLastWriteTime);
  result.changed = time(data.ftCreationTime);
  return true;
}

namespace {
  auto identityOf(HANDLE handle) -> Identity {
    BY_HANDLE_FILE_INFORMATION data{};
    if(handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &data)) return {};
    return {uint64_t(data.dwVolumeSerialNumber) + 1, uint64_t(data.nFileIndexHigh) << 32 | data.nFileIndexLow};
  }
}

auto identity(FILE* fp) -> Identity {
  return fp ? identityOf((HANDLE)_get_osfhandle(_fileno(fp))) : Identity{};
}

// No access asked: only the file's information, its data never fetched.
auto identity(const char* path) -> Identity {
  utf16_text name{path};
  auto handle = CreateFileW(name.buffer, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if(handle == INVALID_HANDLE_VALUE) return {};
  auto result = identityOf(handle);
  CloseHandle(handle);
  return result;
}

// No pipe or device can take a disk file's name here: only another file
// could, between the look and the rename.
auto keepFile(const char* path, const Identity& opened, const char* kept) -> bool {
  return opened.known() && identity(path) == opened && rename(path, kept) == 0;
}

auto isFile(const char* path) -> bool {
  utf16_text name{path};
  struct _stat64 data;
  return _wstat64(name.buffer, &data) == 0 && !(data.st_mode & _S_IFDIR);
}

auto isRegularFile(const char* path) -> bool {
  if(isDeviceName(path)) return false;
  utf16_text name{path};
  struct _stat64 data;
  return _wstat64(name.buffer, &data) == 0 && (data.st_mode & _S_IFMT) == _S_IFREG;
}

auto isFolder(const char* path) -> bool {
  auto found = attributes(path);
  return found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY);
}

auto isLink(const char* path) -> bool {
  auto name = withoutTrailingSeparator(path);
  if(!name.size()) return false;
  auto found = attributes(name.data());
  return found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_REPARSE_POINT);
}

auto isTaken(const char* path) -> bool {
  auto name = withoutTrailingSeparator(path);
  return name.size() && attributes(name.data()) != INVALID_FILE_ATTRIBUTES;
}

auto list(const char* folder, vector<Entry>& entries) -> bool {
  entries.reset();
  string pattern{folder ? folder : ""};
  pattern.replace("/", "\\");
  if(!pattern.endsWith("\\")) pattern.append('\\');
  pattern.append('*');
  utf16_text name{pattern.data()};
  WIN32_FIND_DATAW found;
  auto handle = FindFirstFileW(name.buffer, &found);
  if(handle == INVALID_HANDLE_VALUE) return false;
  do {
    utf8_text converted{found.cFileName};
    string entryName{(const char*)converted.buffer};
    if(entryName == "." || entryName == "..") continue;
    Entry entry;
    entry.name = entryName;
    entry.folder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    entry.link = found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    entries.append(std::move(entry));
  } while(FindNextFileW(handle, &found));
  FindClose(handle);
  return true;
}

auto makeFolder(const char* path) -> bool {
  utf16_text name{path};
  return _wmkdir(name.buffer) == 0;
}

auto removeFolder(const char* path) -> bool {
  utf16_text name{path};
  return _wrmdir(name.buffer) == 0;
}

auto removeFile(const char* path) -> bool {
  utf16_text name{path};
  return _wunlink(name.buffer) == 0;
}

// A folder link or junction goes with RemoveDirectory, which takes the link
// and leaves the folder it points at.
auto removeLink(const char* path, bool folder) -> bool {
  auto text = withoutTrailingSeparator(path);
  utf16_text name{text.data()};
  return folder ? RemoveDirectoryW(name.buffer) != 0 : DeleteFileW(name.buffer) != 0;
}

auto replaceFile(const char* from, const char* to) -> bool {
  utf16_text source{from};
  utf16_text target{to};
  return MoveFileExW(source.buffer, target.buffer, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Through the file's own handle, since the file shares no deletion and
// MoveFileEx, opening it again, would be refused. The new name goes in the
// system's own form, \??\C:\... or \??\UNC\server\...
auto replaceOpenFile(FILE* fp, const char*, const char* to) -> bool {
  if(!fp) return false;
  auto handle = (HANDLE)_get_osfhandle(_fileno(fp));
  if(handle == INVALID_HANDLE_VALUE) return false;
  auto full = fullPath(to);
  if(!full.size()) return false;
  string system = full.beginsWith("//") ? string{"\\??\\UNC\\", slice(full, 2)} : string{"\\??\\", full};
  system.replace("/", "\\");
  utf16_text name{system.data()};
  auto length = (DWORD)wcslen(name.buffer);
  vector<uint8_t> buffer;
  buffer.resize(sizeof(FILE_RENAME_INFO) + (length + 1) * sizeof(wchar_t), 0);
  auto info = (FILE_RENAME_INFO*)buffer.data();
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = length * sizeof(wchar_t);
  memcpy(info->FileName, name.buffer, length * sizeof(wchar_t));
  return SetFileInformationByHandle(handle, FileRenameInfo, info, (DWORD)buffer.size()) != 0;
}

// Asking for DELETE is refused while a writer's handle is open. The link
// itself is opened, never what it points at, and left alone.
auto removeAbandoned(const char* path) -> bool {
  utf16_text name{path};
  HANDLE handle = CreateFileW(name.buffer, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if(handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION data{};
  bool removed = false;
  if(GetFileInformationByHandle(handle, &data) &&
     !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    removed = SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
  }
  CloseHandle(handle);
  return removed;
}

// Links, junctions and the cloud's placeholder files are all reparse points,
// and a placeholder may also show only its recall attributes.
auto rewriteTarget(const char* path) -> string {
  string result{path ? path : ""};
  result.replace("\\", "/");
  auto found = attributes(result.data());
  constexpr DWORD Recall = 0x00040000 | 0x00400000;  // FILE_ATTRIBUTE_RECALL_ON_OPEN, _ON_DATA_ACCESS
  if(found == INVALID_FILE_ATTRIBUTES) return result;
  if(!(found & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_OFFLINE | Recall))) return result;
  utf16_text name{result.data()};
  // No access asked: only the name, without fetching a placeholder's data.
  auto handle = CreateFileW(name.buffer, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if(handle == INVALID_HANDLE_VALUE) return result;
  // The first call gives the length with its terminating zero.
  auto needed = GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  vector<wchar_t> buffer;
  if(needed) buffer.resize(needed + 1, 0);
  auto length = needed ? GetFinalPathNameByHandleW(handle, buffer.data(), needed + 1, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS) : 0;
  CloseHandle(handle);
  if(length == 0 || length > needed) return result;
  const wchar_t* text = buffer.data();
  // The final path comes in its long form: \\?\C:\... or \\?\UNC\server\...
  if(wcsncmp(text, L"\\\\?\\UNC\\", 8) == 0) {
    string unc{"//", fromWide(text + 8)};
    return unc;
  }
  if(wcsncmp(text, L"\\\\?\\", 4) == 0) text += 4;
  return fromWide(text);
}

auto flushFile(FILE* fp) -> bool {
  if(!fp) return false;
  auto handle = (HANDLE)_get_osfhandle(_fileno(fp));
  return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
}

// NTFS keeps a rename in its journal; MoveFileEx's write-through waits for it.
auto flushFolder(const char*) -> bool { return true; }

auto access(const char* path, int mode) -> int {
  utf16_text name{path};
  return _waccess(name.buffer, mode) == 0 ? 0 : -1;
}

auto renameWaitsForReaders() -> bool { return true; }

auto rename(const char* from, const char* to) -> int {
  utf16_text source{from};
  utf16_text target{to};
  return _wrename(source.buffer, target.buffer) == 0 ? 0 : -1;
}

auto drives() -> vector<string> {
  vector<string> result;
  wchar_t buffer[260 + 1] = {};
  auto length = GetLogicalDriveStringsW(260, buffer);
  if(length == 0 || length > 260) return result;
  for(auto drive = buffer; *drive; drive += wcslen(drive) + 1) result.append(fromWide(drive));
  return result;
}

auto currentFolder() -> string {
  auto folder = _wgetcwd(nullptr, 0);
  if(!folder) return {};
  auto result = fromWide(folder);
  std::free(folder);
  return result;
}

auto fullPath(const char* path) -> string {
  if(!path || !*path) return {};
  utf16_text name{path};
  auto absolute = _wfullpath(nullptr, name.buffer, 0);
  if(!absolute) return {};
  auto result = fromWide(absolute);
  std::free(absolute);
  return result;
}

auto now() -> int64_t {
  return (int64_t)_time64(nullptr);
}

auto localTime(int64_t seconds, std::tm& result) -> bool {
  __time64_t value = seconds;
  return _localtime64_s(&result, &value) == 0;
}

}
