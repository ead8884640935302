/*
 * Ties the life of a paged disk buffer to a shared handle.
 */
#include <molv/vfs/fs-file.hpp>

namespace molv::vfs::fs {

auto file::open(const string_view& path, file_mode mode, const function<void(bool)>& closed)
  -> shared_pointer<vfs::file> {
  auto instance = new file;
  if(!instance->_buffer.open(path, mode)) {
    delete instance;
    return {};
  }
  // Set only after a successful open, so the delete above reports nothing.
  instance->_closed = closed;
  return shared_pointer<vfs::file>{instance};
}

file::~file() {
  bool whole = _buffer.close();
  if(_closed) _closed(whole);
}

}
