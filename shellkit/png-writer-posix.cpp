#include <shellkit/png-writer.hpp>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace shellkit {

// No system encoder off Windows.
auto systemPngEncoder() -> PngEncoder { return nullptr; }

auto writeNewFile(const std::string& bytes, const std::string& path) -> bool {
  int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if(file < 0) return false;
  size_t done = 0;
  while(done < bytes.size()) {
    auto written = write(file, bytes.data() + done, bytes.size() - done);
    if(written < 0 && errno == EINTR) continue;
    if(written <= 0) break;
    done += size_t(written);
  }
  bool ok = close(file) == 0 && done == bytes.size();
  // The file is ours (O_EXCL): a partial one goes again.
  if(!ok) unlink(path.c_str());
  return ok;
}

}
