#pragma once

// A file of the process's own scratch folder, for the readers that take a
// path: the input is written there before each run, and whatever the reader
// left (the file rewritten, a damaged file moved aside) goes afterwards.
// The fuzzer keeps the folder in memory when it can: the readers that write
// back sync their files, and on a disk each sync costs more than a run.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace Fuzz {

struct ScratchFile {
  explicit ScratchFile(const std::string& name) {
    folder = root() / ("tarquil-fuzz-" + std::to_string(getpid()));
    path = (folder / name).string();
  }
  ~ScratchFile() { clear(); }

  auto write(const uint8_t* data, size_t size) -> bool {
    clear();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    FILE* file = fopen(path.c_str(), "wb");
    if(!file) return false;
    bool written = fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && written;
  }
  auto read() const -> std::vector<uint8_t> {
    std::vector<uint8_t> bytes;
    if(FILE* file = fopen(path.c_str(), "rb")) {
      uint8_t block[4096];
      while(size_t got = fread(block, 1, sizeof block, file)) bytes.insert(bytes.end(), block, block + got);
      fclose(file);
    }
    return bytes;
  }
  auto clear() -> void {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

  static auto root() -> std::filesystem::path {
#if defined(TARQUIL_FUZZ_ENTRY)
    std::error_code error;
    if(std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
#endif
    return std::filesystem::temp_directory_path();
  }

  std::filesystem::path folder;
  std::string path;
};

}
