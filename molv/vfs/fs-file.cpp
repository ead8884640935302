#include <molv/vfs/fs-file.hpp>

namespace molv::vfs::fs {

auto file::open(const string_view& path, file_mode mode) -> shared_pointer<vfs::file> {
  auto instance = new file;
  if(!instance->_buffer.open(path, mode)) {
    delete instance;
    return {};
  }
  return shared_pointer<vfs::file>{instance};
}

}
