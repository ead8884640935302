#pragma once

// ZIP archive writer: every entry stored uncompressed. Local headers and data
// are written as entries are appended; the central directory and the end
// record by finish (or on destruction), which completes the archive.

#include <cstdint>
#include <ctime>

#include <molv/file-buffer.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace molv::Encode {

struct ZIP {
  struct Entry {
    string name;
    time_t timestamp = 0;
    uint32_t crc32 = 0;
    uint32_t size = 0;
    uint32_t offset = 0;  // of the local header
  };

  // Creates or empties the file. When it cannot be created every write is
  // skipped and no archive results.
  explicit ZIP(const string_view& path);
  ZIP(const ZIP&) = delete;
  auto operator=(const ZIP&) -> ZIP& = delete;
  ~ZIP();

  // Backslashes in the name become slashes; timestamp 0 means the time the
  // writer was made. An entry whose name or size the format cannot record
  // (a name over 65535 bytes, more than 65535 entries, an archive past
  // 2 GiB) is left out.
  auto append(string name, const uint8_t* data, uint32_t size, time_t timestamp = 0) -> void;
  // Writes the directory and closes the file. True only when the file was
  // created, every entry was taken and everything reached the disk; a
  // failed archive leaves any older file of that name as it was.
  auto finish() -> bool;

private:
  auto write16(uint32_t value) -> void;
  auto write32(uint32_t value) -> void;
  auto writeBytes(const void* data, uint64_t size) -> void;
  auto writeTime(time_t timestamp) -> void;

  file_buffer fp;
  time_t timestamp;
  vector<Entry> directory;
  uint64_t directorySize = 0;  // bytes of the central directory so far
  bool dropped = false;        // an entry was left out
  bool finished = false;
  bool result = false;
};

}
