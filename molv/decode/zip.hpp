#pragma once

// ZIP archive reader: single disk, no ZIP64. Lists the central directory of
// a mapped file (or of bytes in memory) and extracts stored and deflated
// entries. Entries point into the archive bytes: valid while the reader is open.

#include <cstdint>
#include <ctime>

#include <molv/file-map.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace molv::Decode {

struct ZIP {
  struct File {
    string name;                    // as stored, cut at a zero byte
    const uint8_t* data = nullptr;  // the entry's bytes inside the archive
    uint32_t size = 0;              // uncompressed
    uint32_t compressedSize = 0;
    uint32_t method = 0;            // 0 stored, 8 deflated
    uint32_t crc32 = 0;
    time_t timestamp = 0;           // local time, to the even second
  };

  ZIP() = default;
  ZIP(const ZIP&) = delete;
  auto operator=(const ZIP&) -> ZIP& = delete;
  ~ZIP() { close(); }

  // Maps the file and lists it; false when it is not a readable archive.
  // One that disagrees with itself (a record outside the file or the
  // directory, counts that differ, members that overlap, a name twice, a
  // local header that differs from its record) is
  // refused whole, with nothing listed.
  auto open(const string_view& path) -> bool;
  // Lists archive bytes in memory, which must outlive the entries.
  auto open(const uint8_t* data, uint32_t size) -> bool;
  auto close() -> void;

  // The entry's bytes; empty for other methods and for damaged entries
  // (bad deflate data, a wrong size, or a CRC-32 that does not match).
  auto extract(const File& file) const -> vector<uint8_t>;

  vector<File> file;

private:
  file_map fm;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

}
