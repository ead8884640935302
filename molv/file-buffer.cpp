// The paged file buffer: one page in memory, transfers of whole pages.

#include <molv/file-buffer.hpp>

#include <atomic>
#include <cstring>
#include <random>

#include <molv/file.hpp>
#include <molv/host.hpp>
#include <molv/string/number.hpp>

namespace molv {

namespace {
  auto openString(file_mode mode) -> const char* {
    switch(mode) {
    case file_mode::read: return "rb";
    case file_mode::write: return "wb+";
    case file_mode::modify: return "rb+";
    case file_mode::readwrite: return "wb+";
    }
    return nullptr;
  }

  auto isRewrite(file_mode mode) -> bool {
    return mode == file_mode::write || mode == file_mode::readwrite;
  }

  // Up to and with the last separator; empty for a bare name.
  auto folderOf(const string& path) -> string {
    for(uint32_t n = path.size(); n > 0; n--) {
      if(path[n - 1] == '/' || path[n - 1] == '\\') return slice(path, 0, int32_t(n));
    }
    return {};
  }

  constexpr uint32_t TagLength = 1 + 16 + 4;  // ".<16 hex digits>.tmp"

  // The start of a temporary file's name: the target's own name, or where
  // the tag would not fit beside it, the name cut by the tag's length.
  auto temporaryStem(const string& folder, const string& name) -> string {
    return file::fittingName(folder, name, TagLength);
  }

  // Exactly "<stem>.<16 lower-case hex digits>.tmp", as createTemporary names them.
  auto isTemporaryOf(const string& entry, const string& folder, const string& target) -> bool {
    auto name = temporaryStem(folder, target);
    if(entry.size() != name.size() + TagLength) return false;
    if(!entry.beginsWith(name) || entry[name.size()] != '.' || !entry.endsWith(".tmp")) return false;
    for(uint32_t n = name.size() + 1; n < name.size() + 17; n++) {
      char c = entry[n];
      if(!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
  }
}

// Each rewrite writes a temporary file of its own, made new beside the
// target: two writers of one file never share or delete each other's, and
// each one's rename puts its whole version in place.
auto file_buffer::createTemporary(const string& file) -> FILE* {
  static const uint64_t seed = uint64_t(std::random_device{}()) << 32 ^ uint64_t(host::now());
  static std::atomic<uint64_t> counter{0};
  auto folder = folderOf(file);
  auto stem = string{folder, temporaryStem(folder, slice(file, int32_t(folder.size())))};
  for(uint32_t attempt = 0; attempt < 16; attempt++) {
    // splitmix64: distinct counters give unrelated names.
    uint64_t tag = seed + 0x9e3779b97f4a7c15 * ++counter;
    tag = (tag ^ tag >> 30) * 0xbf58476d1ce4e5b9;
    tag = (tag ^ tag >> 27) * 0x94d049bb133111eb;
    tag ^= tag >> 31;
    _temporary = string{stem, ".", hex(tag, 16), ".tmp"};
    if(auto fp = host::createFile(_temporary.data())) return fp;
    // Only a name already taken is worth another try.
    if(!host::isTaken(_temporary.data())) break;
  }
  _temporary.reset();
  return nullptr;
}

// A killed save leaves its temporary file behind. One no writer holds any
// more is nobody's, and goes once this writer's own rename has landed; a
// live writer's stays.
auto file_buffer::removeAbandoned(const string& file) -> void {
  auto folder = folderOf(file);
  auto name = slice(file, int32_t(folder.size()));
  vector<host::Entry> entries;
  if(!host::list(folder.size() ? folder.data() : ".", entries)) return;
  for(auto& entry : entries) {
    if(entry.folder || entry.link || !isTemporaryOf(entry.name, folder, name)) continue;
    host::removeAbandoned(string{folder, entry.name}.data());
  }
}

auto file_buffer::open(const string_view& path, file_mode mode) -> bool {
  close();
  _mode = mode;
  _failed = false;
  auto how = openString(mode);
  if(!how) return false;

  // Some hosts open a folder for reading as if it were a file.
  string target{path};
  if(!target.size() || host::isFolder(target.data())) return false;
  if(isRewrite(mode)) {
    // The temporary file must land in the target's own folder, and a file
    // that may not be replaced refuses the rewrite as "wb+" would. A link is
    // followed to its file, which is replaced, so that the link stays.
    if(target.endsWith("/") || target.endsWith("\\")) return false;
    string file = host::rewriteTarget(target.data());
    if(host::isFile(file.data()) && host::access(file.data(), 2) != 0) return false;
    // A pipe or device named as the file is the user's own: it is never
    // replaced by a plain file. A link to nothing that could not be
    // followed (into a missing folder) is replaced.
    if(host::isTaken(file.data()) && !host::isLink(file.data()) && !host::isRegularFile(file.data())) return false;
    // What a killed save of the old single name left is nobody's now.
    string leftover{file, ".tmp"};
    if(host::isLink(leftover.data()) || host::isFile(leftover.data())) host::removeFile(leftover.data());
    _fp = createTemporary(file);
    if(!_fp) return false;
    _target = file;
  } else {
    _fp = host::openFile(target.data(), how);
    if(!_fp) return false;
  }

  auto length = host::fileLength(_fp);
  if(length < 0 || (uint64_t)length > MaximumSize) {
    std::fclose(_fp);
    _fp = nullptr;
    if(_temporary.size()) host::removeFile(_temporary.data());
    _temporary.reset();
    _target.reset();
    return false;
  }
  _size = (uint64_t)length;
  _offset = 0;
  _pageOffset = -1;
  _dirty = false;
  return true;
}

auto file_buffer::close() -> bool {
  if(!_fp) return false;
  // The data reach the disk before the rename, or a power loss could leave
  // the new name on an empty file.
  if(writable()) {
    if(_dirty && _pageOffset >= 0) writeBack();
    if(std::fflush(_fp) != 0 || !host::flushFile(_fp)) _failed = true;
  }
  if(_temporary.size()) {
    // Renamed while still open, so held until its new name is in place. The
    // data are on the disk by now: closing can lose nothing more.
    if(!_failed && !host::replaceOpenFile(_fp, _temporary.data(), _target.data())) _failed = true;
    std::fclose(_fp);
    if(_failed) host::removeFile(_temporary.data());
    else {
      host::flushFolder(folderOf(_target).data());
      removeAbandoned(_target);
    }
  } else if(std::fclose(_fp) != 0 && writable()) {
    _failed = true;
  }
  _fp = nullptr;
  discard();
  return !_failed;
}

auto file_buffer::read() -> uint8_t {
  if(!_fp || _mode == file_mode::write || _offset >= _size) return 0;
  bringIn();
  return _page[_offset++ % PageSize];
}

auto file_buffer::write(uint8_t data) -> void {
  if(!_fp || !writable()) return;
  if(_offset >= MaximumSize) {
    _failed = true;
    return;
  }
  bringIn();
  _page[_offset++ % PageSize] = data;
  _dirty = true;
  if(_offset > _size) _size = _offset;
}

auto file_buffer::seek(uint64_t offset, uint32_t index) -> void {
  if(!_fp) return;
  if(writable() && _dirty && _pageOffset >= 0) {
    writeBack();
    _pageOffset = -1;
  }
  uint64_t position = index == 0 ? offset : index == 1 ? _offset + offset : _offset;
  auto target = (int64_t)position;
  if(target < 0) target = 0;
  if((uint64_t)target <= _size) {
    _offset = (uint64_t)target;
    return;
  }
  if(!writable()) {
    _offset = _size;
    return;
  }
  if((uint64_t)target > MaximumSize) {
    _failed = true;
    return;
  }
  _offset = _size;
  while(_size < (uint64_t)target) write(0);
}

auto file_buffer::flush() -> void {
  if(!_fp) return;
  if(writable() && _dirty && _pageOffset >= 0) {
    writeBack();
    _pageOffset = -1;
  }
  if(std::fflush(_fp) != 0 && writable()) _failed = true;
}

// Bytes of the page that exist in the file: a whole page, or the file's tail.
auto file_buffer::transferCount() const -> uint32_t {
  auto page = (uint64_t)_pageOffset;
  if(_size >= page + PageSize) return PageSize;
  if(_size <= page) return 0;
  return uint32_t(_size % PageSize);
}

auto file_buffer::bringIn() -> void {
  auto page = int32_t(_offset & ~uint64_t(PageSize - 1));
  if(_pageOffset == page) return;
  if(_pageOffset >= 0 && _dirty && writable()) writeBack();
  _pageOffset = page;
  loadPage();
}

auto file_buffer::loadPage() -> void {
  _dirty = false;
  auto count = transferCount();
  size_t done = 0;
  if(count) {
    if(host::seekFile(_fp, _pageOffset)) done = std::fread(_page, 1, count, _fp);
    if(done < count) _failed = true;
  }
  // What could not be read reads as zeros.
  std::memset(_page + done, 0, PageSize - done);
}

auto file_buffer::writeBack() -> void {
  _dirty = false;
  auto count = transferCount();
  if(!count) return;
  if(!host::seekFile(_fp, _pageOffset) || std::fwrite(_page, 1, count, _fp) != count) _failed = true;
}

auto file_buffer::discard() -> void {
  _pageOffset = -1;
  _dirty = false;
  _offset = 0;
  _size = 0;
  _target.reset();
  _temporary.reset();
}

}
