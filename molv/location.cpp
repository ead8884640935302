// Path splitting by scanning for the last "/" and ".".

#include <molv/location.hpp>

namespace molv::Location {

namespace {
  auto piece(const char* text, uint32_t offset, uint32_t length) -> string {
    string result;
    result.resize(length);
    if(length) std::memcpy(result.writableData(), text + offset, length);
    return result;
  }

  auto trailingSlashesRemoved(string text) -> string {
    text.removeSuffix("/");
    return text;
  }

  // The scan of the last part skips a "/" in the last character.
  auto scanEnd(const char* text, uint32_t size) -> uint32_t {
    return size && text[size - 1] == '/' ? size - 1 : size;
  }
}

auto parent(const string_view& path) -> string {
  auto text = path.data();
  auto size = (uint32_t)path.size();
  for(uint32_t n = scanEnd(text, size); n > 0; n--) {
    if(text[n - 1] == '/') return piece(text, 0, n);
  }
  return {};
}

auto folder(const string_view& path) -> string {
  auto text = path.data();
  auto size = (uint32_t)path.size();
  for(uint32_t n = size; n > 0; n--) {
    if(text[n - 1] == '/') return piece(text, 0, n);
  }
  return {};
}

auto file(const string_view& path) -> string {
  auto text = path.data();
  auto size = (uint32_t)path.size();
  for(uint32_t n = size; n > 0; n--) {
    if(text[n - 1] == '/') return piece(text, n, size - n);
  }
  return piece(text, 0, size);
}

auto prefix(const string_view& path) -> string {
  auto text = path.data();
  auto size = (uint32_t)path.size();
  uint32_t end = size;  // the last "." after the last "/", or the end
  bool dot = false;
  for(uint32_t n = scanEnd(text, size); n > 0; n--) {
    char c = text[n - 1];
    if(c == '/') return trailingSlashesRemoved(piece(text, n, end - n));
    if(c == '.' && !dot) {
      dot = true;
      end = n - 1;
    }
  }
  return trailingSlashesRemoved(piece(text, 0, end));
}

auto suffix(const string_view& path) -> string {
  auto text = path.data();
  auto size = (uint32_t)path.size();
  for(uint32_t n = scanEnd(text, size); n > 0; n--) {
    char c = text[n - 1];
    if(c == '/') return {};
    if(c == '.') return trailingSlashesRemoved(piece(text, n - 1, size - (n - 1)));
  }
  return {};
}

auto notsuffix(const string_view& path) -> string {
  return string{folder(path), prefix(path)};
}

}
