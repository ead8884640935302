#include "molv/encode/zip.hpp"

#include "molv/hash/crc32.hpp"
#include "molv/host.hpp"

namespace molv::Encode {

namespace {

constexpr uint32_t LocalSignature = 0x04034B50;
constexpr uint32_t CentralSignature = 0x02014B50;
constexpr uint32_t EndSignature = 0x06054B50;
constexpr uint32_t Version = 20;
constexpr uint32_t MaximumEntries = 0xFFFF;
constexpr uint32_t MaximumName = 0xFFFF;

}

ZIP::ZIP(const string_view& path) {
  fp.open(path, file_mode::write);
  timestamp = time_t(host::now());
}

ZIP::~ZIP() { finish(); }

auto ZIP::finish() -> bool {
  if(finished) return result;
  finished = true;
  if(!fp.isOpen()) return result = false;
  uint64_t start = fp.offset();
  for(const auto& entry : directory) {
    write32(CentralSignature);
    write16(Version);  // made by
    write16(Version);  // needed to extract
    write16(0);        // flags
    write16(0);        // stored
    writeTime(entry.timestamp);
    write32(entry.crc32);
    write32(entry.size);
    write32(entry.size);
    write16(entry.name.size());
    write16(0);  // extra field
    write16(0);  // comment
    write16(0);  // disk number
    write16(0);  // internal attributes
    write32(0);  // external attributes
    write32(entry.offset);
    writeBytes(entry.name.data(), entry.name.size());
  }
  uint64_t end = fp.offset();
  write32(EndSignature);
  write16(0);
  write16(0);
  write16(uint32_t(directory.size()));
  write16(uint32_t(directory.size()));
  write32(uint32_t(end - start));
  write32(uint32_t(start));
  write16(0);
  bool written = fp.close();
  directory.reset();
  return result = written && !dropped;
}

auto ZIP::append(string name, const uint8_t* data, uint32_t size, time_t stamp) -> void {
  name.replace("\\", "/");
  if(!data) size = 0;
  if(finished) return;
  if(name.size() > MaximumName || directory.size() >= MaximumEntries) {
    dropped = true;
    return;
  }
  // Room for this entry, its directory record and the end record below the file limit.
  uint64_t needed = 30 + 46 + 2 * uint64_t(name.size()) + size + 22;
  if(fp.offset() + directorySize + needed > file_buffer::MaximumSize) {
    dropped = true;
    return;
  }

  Entry entry;
  entry.name = name;
  entry.timestamp = stamp ? stamp : timestamp;
  Hash::CRC32 crc;
  crc.input(data, size);
  entry.crc32 = size ? crc.value() : 0;
  entry.size = size;
  entry.offset = uint32_t(fp.offset());

  write32(LocalSignature);
  write16(Version);
  write16(0);  // flags
  write16(0);  // stored
  writeTime(entry.timestamp);
  write32(entry.crc32);
  write32(size);
  write32(size);
  write16(name.size());
  write16(0);  // extra field
  writeBytes(name.data(), name.size());
  writeBytes(data, size);
  directorySize += 46 + name.size();
  directory.append(std::move(entry));
}

auto ZIP::write16(uint32_t value) -> void {
  fp.write(uint8_t(value));
  fp.write(uint8_t(value >> 8));
}

auto ZIP::write32(uint32_t value) -> void {
  write16(value);
  write16(value >> 16);
}

auto ZIP::writeBytes(const void* data, uint64_t size) -> void {
  auto p = static_cast<const uint8_t*>(data);
  for(uint64_t n = 0; n < size; n++) fp.write(p[n]);
}

// DOS time and date in local time; out-of-range years are held to the
// format's limits (1980 to 2107).
auto ZIP::writeTime(time_t stamp) -> void {
  std::tm t{};
  uint32_t time = 0, date = 1 << 5 | 1;  // 1980-01-01 00:00:00
  if(host::localTime(int64_t(stamp), t)) {
    int year = t.tm_year + 1900;
    if(year > 2107) {
      time = 23 << 11 | 59 << 5 | 58 / 2;
      date = 127 << 9 | 12 << 5 | 31;
    } else if(year >= 1980) {
      time = uint32_t(t.tm_hour) << 11 | uint32_t(t.tm_min) << 5 | uint32_t(t.tm_sec) / 2;
      date = uint32_t(year - 1980) << 9 | uint32_t(t.tm_mon + 1) << 5 | uint32_t(t.tm_mday);
    }
  }
  write16(time);
  write16(date);
}

}
