// POSIX bodies of the host file system calls. A "\" in a path is taken as a
// separator, as Windows takes it, so paths behave alike on both hosts.

#include <molv/host.hpp>
#include <molv/location.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace molv::host {

namespace {
  auto native(const char* path) -> string {
    string result{path ? path : ""};
    result.replace("\\", "/");
    return result;
  }
}

// O_NONBLOCK: opening a pipe waits for its other end, and a device may
// never answer; only a plain file is handed on, as a blocking stream.
auto openFile(const char* path, const char* mode) -> FILE* {
  if(!mode || !mode[0]) return errno = EINVAL, nullptr;
  bool both = std::strchr(mode, '+') != nullptr;
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch(mode[0]) {
  case 'r': flags |= both ? O_RDWR : O_RDONLY; break;
  case 'w': flags |= (both ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
  case 'a': flags |= (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
  default: return errno = EINVAL, nullptr;
  }
  int fd = ::open(native(path).data(), flags, 0666);
  if(fd < 0) return nullptr;
  struct stat data {};
  if(::fstat(fd, &data) != 0 || !S_ISREG(data.st_mode)) {
    ::close(fd);
    return errno = S_ISDIR(data.st_mode) ? EISDIR : ENXIO, nullptr;
  }
  FILE* fp = nullptr;
  if(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) fp = ::fdopen(fd, mode);
  if(!fp) ::close(fd);
  return fp;
}

namespace {
  // The open file is the one that stands at path, not removed or replaced.
  auto standsAt(int fd, const char* path) -> bool {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::lstat(path, &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
  }
}

// The hold is a flock, which the kernel drops with the last descriptor of
// the open file, so also when the process dies. flock rather than fcntl:
// its locks belong to the open file, so two writers in one process exclude
// each other as well.
auto createFile(const char* path) -> FILE* {
  auto name = native(path);
  // A remover may take the new file between its creation and the lock;
  // once that file is gone the name is free again.
  for(uint32_t attempt = 0; attempt < 4; attempt++) {
    int fd = ::open(name.data(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if(fd < 0) return nullptr;
    if(::flock(fd, LOCK_EX | LOCK_NB) == 0 && standsAt(fd, name.data())) {
      FILE* fp = ::fdopen(fd, "w+b");
      if(!fp) {
        ::close(fd);
        ::unlink(name.data());
      }
      return fp;
    }
    ::close(fd);
    // Wait for the remover that has the file to finish with it.
    for(uint32_t wait = 0; wait < 1000 && isTaken(path); wait++) ::usleep(100);
  }
  return nullptr;
}

auto replaceOpenFile(FILE*, const char* from, const char* to) -> bool {
  return ::rename(native(from).data(), native(to).data()) == 0;
}

auto removeAbandoned(const char* path) -> bool {
  auto name = native(path);
  // O_NONBLOCK: opening a pipe that has no writer must not wait for one.
  int fd = ::open(name.data(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if(fd < 0) return false;
  struct stat data {};
  bool removed = ::fstat(fd, &data) == 0 && S_ISREG(data.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                 standsAt(fd, name.data()) && ::unlink(name.data()) == 0;
  ::close(fd);
  return removed;
}

auto seekFile(FILE* fp, int64_t offset) -> bool {
  return fseeko(fp, (off_t)offset, SEEK_SET) == 0;
}

auto fileLength(FILE* fp) -> int64_t {
  if(fseeko(fp, 0, SEEK_END) != 0) return -1;
  auto length = (int64_t)ftello(fp);
  if(fseeko(fp, 0, SEEK_SET) != 0) return -1;
  return length;
}

auto stamp(const char* path, Stamp& result) -> bool {
  result = {};
  struct stat data;
  if(::stat(native(path).data(), &data) != 0) return false;
  result.size = uint64_t(data.st_size);
  result.modified = int64_t(data.st_mtim.tv_sec) * 1'000'000'000 + data.st_mtim.tv_nsec;
  result.changed = int64_t(data.st_ctim.tv_sec) * 1'000'000'000 + data.st_ctim.tv_nsec;
  result.identity = uint64_t(data.st_ino);
  return true;
}

auto identity(FILE* fp) -> Identity {
  struct stat data;
  if(!fp || ::fstat(::fileno(fp), &data) != 0) return {};
  return {uint64_t(data.st_dev), uint64_t(data.st_ino)};
}

auto identity(const char* path) -> Identity {
  struct stat data;
  if(::stat(native(path).data(), &data) != 0) return {};
  return {uint64_t(data.st_dev), uint64_t(data.st_ino)};
}

// The descriptor's own name in /proc links exactly the file it has open;
// a rename by name could move whatever took the name in between.
auto keepFile(const char* path, const Identity& opened, const char* kept) -> bool {
  if(!opened.known()) return false;
  auto name = native(path), keptName = native(kept);
  int fd = ::open(name.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if(fd < 0) return false;
  struct stat data {};
  bool same = ::fstat(fd, &data) == 0 && S_ISREG(data.st_mode) &&
              Identity{uint64_t(data.st_dev), uint64_t(data.st_ino)} == opened;
  bool linked = false;
  if(same) {
    string own{"/proc/self/fd/", fd};
    linked = ::linkat(AT_FDCWD, own.data(), AT_FDCWD, keptName.data(), AT_SYMLINK_FOLLOW) == 0;
  }
  bool noLinks = same && !linked && errno != EEXIST;
  ::close(fd);
  if(linked || !noLinks) return linked;
  return identity(path) == opened && ::rename(name.data(), keptName.data()) == 0;
}

auto isFile(const char* path) -> bool {
  struct stat data;
  return ::stat(native(path).data(), &data) == 0 && !S_ISDIR(data.st_mode);
}

auto isRegularFile(const char* path) -> bool {
  struct stat data;
  return ::stat(native(path).data(), &data) == 0 && S_ISREG(data.st_mode);
}

auto isFolder(const char* path) -> bool {
  struct stat data;
  return ::stat(native(path).data(), &data) == 0 && S_ISDIR(data.st_mode);
}

auto isLink(const char* path) -> bool {
  auto name = native(path);
  name.removeSuffix("/");
  struct stat data;
  return name.size() && ::lstat(name.data(), &data) == 0 && S_ISLNK(data.st_mode);
}

auto isTaken(const char* path) -> bool {
  auto name = native(path);
  name.removeSuffix("/");
  struct stat data;
  return name.size() && ::lstat(name.data(), &data) == 0;
}

auto list(const char* folder, vector<Entry>& entries) -> bool {
  entries.reset();
  auto base = native(folder);
  if(!base.endsWith("/")) base.append('/');
  auto directory = ::opendir(base.data());
  if(!directory) return false;
  while(auto item = ::readdir(directory)) {
    string name{(const char*)item->d_name};
    if(name == "." || name == "..") continue;
    string path{base, name};
    Entry entry;
    entry.name = name;
    struct stat data;
    if(::lstat(path.data(), &data) == 0) {
      entry.link = S_ISLNK(data.st_mode);
      if(entry.link) entry.folder = ::stat(path.data(), &data) == 0 && S_ISDIR(data.st_mode);
      else entry.folder = S_ISDIR(data.st_mode);
    } else {
      entry.folder = item->d_type == DT_DIR;
      entry.link = item->d_type == DT_LNK;
    }
    entries.append(std::move(entry));
  }
  ::closedir(directory);
  return true;
}

auto makeFolder(const char* path) -> bool {
  return ::mkdir(native(path).data(), 0777) == 0;
}

auto removeFolder(const char* path) -> bool {
  return ::rmdir(native(path).data()) == 0;
}

auto removeFile(const char* path) -> bool {
  return ::unlink(native(path).data()) == 0;
}

auto removeLink(const char* path, bool) -> bool {
  auto name = native(path);
  name.removeSuffix("/");
  return ::unlink(name.data()) == 0;
}

auto replaceFile(const char* from, const char* to) -> bool {
  return ::rename(native(from).data(), native(to).data()) == 0;
}

namespace {
  auto resolved(const char* path) -> string {
    auto full = ::realpath(path, nullptr);
    if(!full) return {};
    string result{(const char*)full};
    std::free(full);
    return result;
  }

  // Where a chain of links ends that reaches no file: the last link's
  // target in its folder's real form; empty when that folder is missing or
  // the chain does not end.
  auto danglingTarget(const string& link) -> string {
    string at = link;
    for(uint32_t hop = 0; hop < 40; hop++) {
      char buffer[4096];
      auto length = ::readlink(at.data(), buffer, sizeof buffer - 1);
      if(length <= 0) return {};
      buffer[length] = 0;
      string next{(const char*)buffer};
      // A relative target is relative to its link's folder.
      if(!next.beginsWith("/")) next = string{Location::folder(at), next};
      struct stat data;
      if(::lstat(next.data(), &data) == 0) {
        if(!S_ISLNK(data.st_mode)) return {};
        at = next;
        continue;
      }
      string name = Location::file(next), folder = Location::folder(next);
      auto real = resolved(folder.size() ? folder.data() : ".");
      if(!real.size() || !name.size() || name == "." || name == "..") return {};
      if(!real.endsWith("/")) real.append('/');
      return string{real, name};
    }
    return {};
  }
}

auto rewriteTarget(const char* path) -> string {
  string result{path ? path : ""};
  if(!isLink(path)) return result;
  auto name = native(path);
  if(auto full = resolved(name.data()); full.size()) return full;
  // A link to nothing: its file is made where the link points, so that a
  // link made before its file stays a link; into a missing folder it cannot
  // go, and the link itself is replaced.
  if(auto target = danglingTarget(name); target.size()) return target;
  return result;
}

auto flushFile(FILE* fp) -> bool {
  return fp && ::fsync(::fileno(fp)) == 0;
}

auto flushFolder(const char* path) -> bool {
  auto name = native(path);
  if(!name.size()) name = ".";
  int folder = ::open(name.data(), O_RDONLY | O_DIRECTORY);
  if(folder < 0) return false;
  // Some file systems cannot sync a folder and say so: the rename stands.
  bool flushed = ::fsync(folder) == 0 || errno == EINVAL;
  ::close(folder);
  return flushed;
}

auto access(const char* path, int mode) -> int {
  return ::access(native(path).data(), mode) == 0 ? 0 : -1;
}

auto renameWaitsForReaders() -> bool { return false; }

auto rename(const char* from, const char* to) -> int {
  return ::rename(native(from).data(), native(to).data()) == 0 ? 0 : -1;
}

auto drives() -> vector<string> {
  vector<string> result;
  result.append(string{"/"});
  return result;
}

auto currentFolder() -> string {
  auto folder = ::getcwd(nullptr, 0);
  if(!folder) return {};
  string result{(const char*)folder};
  std::free(folder);
  return result;
}

// The lexical absolute form, as Windows makes it: "." and ".." resolved
// without looking at the disk, a trailing separator kept.
auto fullPath(const char* path) -> string {
  auto text = native(path);
  if(!text.size()) return {};
  if(!text.beginsWith("/")) {
    auto current = currentFolder();
    if(!current.size()) return {};
    text = string{current, "/", text};
  }
  vector<string> parts;
  for(auto& part : text.split("/")) {
    if(!part.size() || part == ".") continue;
    if(part == "..") {
      if(parts.size()) parts.removeRight();
      continue;
    }
    parts.append(part);
  }
  string result;
  for(auto& part : parts) result.append("/", part);
  if(!parts.size() || text.endsWith("/")) result.append('/');
  return result;
}

auto now() -> int64_t {
  return (int64_t)std::time(nullptr);
}

auto localTime(int64_t seconds, std::tm& result) -> bool {
  auto value = (time_t)seconds;
  if((int64_t)value != seconds) return false;
  return ::localtime_r(&value, &result) != nullptr;
}

}
