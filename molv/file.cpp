// Whole-file reading, existence and removal.

#include <molv/file.hpp>

#include <molv/host.hpp>

#include <cerrno>
#include <cstdio>

namespace molv::file {

namespace {
  // Where neither a vector nor a string can go.
  constexpr uint64_t MaximumSize = 0x7fff'ffff;

  // Target needs reset, resize and data: the vector has them, TextTarget lends them to a string.
  // The target is emptied first, so the early returns leave it empty too.
  template<typename Target>
  auto readWhole(const string_view& path, Target& target, uint64_t limit, host::Identity* opened = nullptr)
    -> problem {
    target.reset();
    if(opened) *opened = {};
    string name{path};
    if(!name.size()) return problem::missing;
    // A folder opens for reading on some hosts and then reads nothing.
    if(host::isFolder(name.data())) return problem::unreadable;
    // Cleared so that an ENOENT left by an earlier call cannot pass for the reason this open
    // failed.
    errno = 0;
    auto fp = host::openFile(name.data(), "rb");
    if(!fp) {
      // ENOTDIR arises where a path runs through a plain file, as in a.txt/b. Even then missing is
      // answered only if isFile finds nothing either, since callers may start afresh on it.
      bool absent = (errno == ENOENT || errno == ENOTDIR) && !host::isFile(name.data());
      return absent ? problem::missing : problem::unreadable;
    }
    // Taken from the open stream rather than the path, which may name another file by now.
    if(opened) *opened = host::identity(fp);
    auto length = host::fileLength(fp);
    auto result = problem::none;
    if(length < 0) {
      result = problem::unreadable;
    } else if((uint64_t)length > limit || (uint64_t)length > MaximumSize) {
      result = problem::tooLarge;
    } else if(length > 0) {
      // The bounds above keep length within 31 bits, so TextTarget's cast to uint32_t loses
      // nothing.
      target.resize(length);
      // A file that shrank since it was measured comes up short here and is refused, not returned
      // in part.
      if(std::fread((void*)target.data(), 1, (size_t)length, fp) != (size_t)length) result = problem::unreadable;
    }
    std::fclose(fp);
    if(result != problem::none) target.reset();
    return result;
  }

  // The string's writable bytes, seen as the vector's are.
  struct TextTarget {
    string& text;
    auto reset() -> void { text.reset(); }
    auto resize(int64_t length) -> void { text.resize((uint32_t)length); }
    auto data() -> char* { return text.writableData(); }
  };
}

auto read(const string_view& path, vector<uint8_t>& bytes, uint64_t limit) -> problem {
  return readWhole(path, bytes, limit);
}

auto read(const string_view& path, string& text, uint64_t limit) -> problem {
  TextTarget target{text};
  return readWhole(path, target, limit);
}

auto read(const string_view& path, string& text, uint64_t limit, host::Identity& opened) -> problem {
  TextTarget target{text};
  return readWhole(path, target, limit, &opened);
}

auto read(const string_view& path) -> vector<uint8_t> {
  vector<uint8_t> bytes;
  // The problem is dropped, so an empty file and a failed read look the same to the caller.
  read(path, bytes, MaximumSize);
  return bytes;
}

auto exists(const string_view& path) -> bool {
  string text{path};
  return host::isFile(text.data());
}

auto remove(const string_view& path) -> bool {
  string text{path};
  if(text.endsWith("/")) return host::removeFolder(text.data());
  return host::removeFile(text.data());
}

namespace {
  // A file name's longest length in bytes on the hosts we run on (255
  // UTF-16 units on Windows hold at least 255 bytes of UTF-8), and on
  // Windows, without long paths, a whole path's.
  constexpr uint32_t NameLimit = 255;
  // Windows' MAX_PATH of 260 less the terminating null.
  constexpr uint32_t PathLimit = 259;

  // Up to and with the last separator; empty for a bare name.
  auto folderLength(const string& path) -> uint32_t {
    // For saves/a.bin this gives 6, the length of saves/.
    for(uint32_t n = path.size(); n > 0; n--) {
      if(path[n - 1] == '/' || path[n - 1] == '\\') return n;
    }
    return 0;
  }
}

auto fittingName(const string& folder, const string& name, uint32_t tagLength) -> string {
  bool fits = name.size() + tagLength <= NameLimit;
#if defined(_WIN32)
  fits = fits && folder.size() + name.size() + tagLength <= PathLimit;
#else
  (void)folder, (void)PathLimit;
#endif
  if(fits) return name;
  // Taking off tagLength bytes keeps the tagged name no longer than name: 255 bytes less 4 for
  // .bad leaves 251, or 250 if byte 251 is the second of its character. A name no longer than the
  // tag is cut to nothing.
  uint32_t length = name.size() > tagLength ? name.size() - tagLength : 0;
  while(length > 0 && (uint8_t(name[length]) & 0xc0) == 0x80) length--;
  return slice(name, 0, int32_t(length));
}

auto asideName(const string_view& path, uint32_t n) -> string {
  string whole{path};
  string suffix = n ? string{".bad.", n} : string{".bad"};
  auto split = folderLength(whole);
  string folder = slice(whole, 0, int32_t(split));
  // Only the last part is ever cut; the folder stays whole. For saves/a.bin and n = 2 the result
  // is saves/a.bin.bad.2.
  return {folder, fittingName(folder, slice(whole, int32_t(split)), suffix.size()), suffix};
}

auto asideName(const string_view& path) -> string {
  for(uint32_t n = 0; n < 100; n++) {
    auto name = asideName(path, n);
    if(!host::isTaken(name.data())) return name;
  }
  return {};
}

auto keepAside(const string_view& path, const host::Identity& opened) -> string {
  string name{path};
  // Without an identity there is nothing to match the file at path against, so it is left alone.
  if(!opened.known()) return {};
  auto kept = asideName(name);
  if(!kept.size() || !host::keepFile(name.data(), opened, kept.data())) return {};
  return kept;
}

}

namespace molv {

auto string::readFile(const string_view& path) -> string {
  string text;
  file::read(path, text, string::MaximumSize);
  return text;
}

}
