// Whole-file reading, existence and removal.

#include <molv/file.hpp>

#include <molv/host.hpp>

#include <cerrno>
#include <cstdio>

namespace molv::file {

namespace {
  // Where neither a vector nor a string can go.
  constexpr uint64_t MaximumSize = 0x7fff'ffff;

  template<typename Target>
  auto readWhole(const string_view& path, Target& target, uint64_t limit) -> problem {
    target.reset();
    string name{path};
    if(!name.size()) return problem::missing;
    // A folder opens for reading on some hosts and then reads nothing.
    if(host::isFolder(name.data())) return problem::unreadable;
    errno = 0;
    auto fp = host::openFile(name.data(), "rb");
    if(!fp) {
      bool absent = (errno == ENOENT || errno == ENOTDIR) && !host::isFile(name.data());
      return absent ? problem::missing : problem::unreadable;
    }
    auto length = host::fileLength(fp);
    auto result = problem::none;
    if(length < 0) {
      result = problem::unreadable;
    } else if((uint64_t)length > limit || (uint64_t)length > MaximumSize) {
      result = problem::tooLarge;
    } else if(length > 0) {
      target.resize(length);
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

auto read(const string_view& path) -> vector<uint8_t> {
  vector<uint8_t> bytes;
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

auto asideName(const string_view& path) -> string {
  string name{path, ".bad"};
  for(uint32_t n = 1; n < 100; n++) {
    if(!host::isTaken(name.data())) return name;
    name = string{path, ".bad.", n};
  }
  return {};
}

}

namespace molv {

auto string::readFile(const string_view& path) -> string {
  string text;
  file::read(path, text, string::MaximumSize);
  return text;
}

}
