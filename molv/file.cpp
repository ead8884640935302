// Whole-file reading through the paged buffer, existence and removal.

#include <molv/file.hpp>

#include <molv/file-buffer.hpp>
#include <molv/host.hpp>

#include <cstdio>

namespace molv::file {

auto read(const string_view& path) -> vector<uint8_t> {
  vector<uint8_t> bytes;
  file_buffer buffer;
  if(!buffer.open(path, file_mode::read)) return bytes;
  auto size = buffer.size();
  bytes.reserve(size);
  for(uint64_t n = 0; n < size; n++) bytes.append(buffer.read());
  if(buffer.failed()) bytes.reset();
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

}

namespace molv::detail {

auto readFile(const string_view& path) -> string {
  string result;
  string name{path};
  if(!name.size() || host::isFolder(name.data())) return result;
  auto fp = host::openFile(name.data(), "rb");
  if(!fp) return result;
  auto length = host::fileLength(fp);
  if(length >= 0 && (uint64_t)length <= string::MaximumSize) {
    result.resize((uint32_t)length);
    if(length && std::fread(result.writableData(), 1, (size_t)length, fp) != (size_t)length) result.reset();
  }
  std::fclose(fp);
  return result;
}

}

namespace molv {

auto string::readFile(const string_view& path) -> string {
  return detail::readFile(path);
}

}
