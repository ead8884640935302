#include "molv/decode/zip.hpp"

#include <cstring>

#include "molv/decode/inflate.hpp"
#include "molv/hash/crc32.hpp"

namespace molv::Decode {

namespace {

constexpr uint32_t EndSignature = 0x06054B50;
constexpr uint32_t CentralSignature = 0x02014B50;
constexpr uint32_t LocalSignature = 0x04034B50;
constexpr uint32_t EndSize = 22;
constexpr uint32_t CentralSize = 46;
constexpr uint32_t LocalSize = 30;

// A 258-byte match in two bits: DEFLATE's densest form.
constexpr uint64_t MaxExpansion = 1032;

auto le16(const uint8_t* p) -> uint32_t { return p[0] | p[1] << 8; }
auto le32(const uint8_t* p) -> uint32_t { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

auto dosTime(uint32_t time, uint32_t date) -> time_t {
  std::tm t{};
  t.tm_sec = (time & 0x1F) * 2;
  t.tm_min = (time >> 5) & 0x3F;
  t.tm_hour = time >> 11;
  t.tm_mday = date & 0x1F;
  t.tm_mon = int((date >> 5) & 0x0F) - 1;
  t.tm_year = 1980 + int(date >> 9) - 1900;
  t.tm_isdst = -1;  // the host decides about daylight saving
  return std::mktime(&t);
}

// A local header must say what its directory record says: a member the two
// disagree on is damaged, and taking either word for it could drop it.
// With a data descriptor (flag bit 3) the local CRC and sizes may be zero; a
// streaming writer may put a size of 0xFFFFFFFF there and the value in its
// ZIP64 extra field (uncompressed size first, then compressed).
auto agrees(const uint8_t* central, const uint8_t* local, uint32_t nameLength) -> bool {
  uint32_t flags = le16(central + 8);
  if(le16(local + 6) != flags || le16(local + 8) != le16(central + 10)) return false;
  if(le16(local + 26) != nameLength || std::memcmp(local + LocalSize, central + CentralSize, nameLength) != 0) return false;
  uint32_t crc = le32(local + 14);
  if(crc != le32(central + 16) && !(flags & 8 && crc == 0)) return false;

  const uint8_t* extra = local + LocalSize + nameLength;
  uint32_t extraLength = le16(local + 28);
  const uint8_t* wide = nullptr;
  uint32_t wideSize = 0;
  for(uint32_t at = 0; at + 4 <= extraLength; at += 4 + le16(extra + at + 2)) {
    if(le16(extra + at) == 1 && at + 4 + le16(extra + at + 2) <= extraLength) {
      wide = extra + at + 4;
      wideSize = le16(extra + at + 2);
      break;
    }
  }
  // Local offsets 22 and 18 hold the sizes the record holds at 24 and 20.
  uint32_t used = 0;
  for(uint32_t field : {22u, 18u}) {
    uint32_t said = le32(local + field), real = le32(central + field + 2);
    if(said == real || (flags & 8 && said == 0)) continue;
    if(said != 0xFFFFFFFF || !wide || used + 8 > wideSize) return false;
    if(le32(wide + used) != real || le32(wide + used + 4) != 0) return false;
    used += 8;
  }
  return true;
}

}

auto ZIP::open(const string_view& path) -> bool {
  close();
  if(!fm.open(path)) return false;
  if(!open(fm.data(), uint32_t(fm.size()))) {
    close();
    return false;
  }
  return true;
}

auto ZIP::open(const uint8_t* archive, uint32_t archiveSize) -> bool {
  if(!archive || archiveSize < EndSize) return false;
  data = archive;
  size = archiveSize;
  file.reset();
  auto fail = [&] {
    file.reset();
    return false;
  };

  // The end record is the one whose comment runs exactly to the end.
  int64_t end = -1;
  for(int64_t offset = int64_t(size) - EndSize; offset >= 0; offset--) {
    const uint8_t* p = data + offset;
    if(le32(p) == EndSignature && offset + EndSize + le16(p + 20) == size) {
      end = offset;
      break;
    }
  }
  if(end < 0) return false;

  // Every record must lie inside the bytes, be counted by the end record,
  // and own its bytes alone: an archive that disagrees with itself is
  // refused whole, so a caller never takes part of one for all of it.
  uint32_t expected = le16(data + end + 10);
  if(le16(data + end + 8) != expected || le16(data + end + 4) != 0 || le16(data + end + 6) != 0) return fail();
  uint64_t directoryStart = le32(data + end + 16);
  uint64_t directoryEnd = directoryStart + le32(data + end + 12);
  if(directoryEnd > uint64_t(end)) return fail();

  struct Span {
    uint64_t start, end;
  };
  vector<Span> spans;
  uint64_t offset = directoryStart;
  for(uint32_t index = 0; index < expected; index++) {
    if(offset + CentralSize > directoryEnd || le32(data + offset) != CentralSignature) return fail();
    const uint8_t* p = data + offset;
    uint32_t nameLength = le16(p + 28);
    uint32_t extraLength = le16(p + 30);
    uint32_t commentLength = le16(p + 32);
    uint64_t next = offset + CentralSize + nameLength + extraLength + commentLength;
    if(next > directoryEnd) return fail();
    uint64_t local = le32(p + 42);
    if(local + LocalSize > directoryStart || le32(data + local) != LocalSignature) return fail();
    uint64_t start = local + LocalSize + le16(data + local + 26) + le16(data + local + 28);

    File entry;
    entry.method = le16(p + 10);
    entry.timestamp = dosTime(le16(p + 12), le16(p + 14));
    entry.crc32 = le32(p + 16);
    entry.compressedSize = le32(p + 20);
    entry.size = le32(p + 24);
    if(start + entry.compressedSize > directoryStart) return fail();
    if(!agrees(p, data + local, nameLength)) return fail();
    entry.data = data + start;
    spans.append({local, start + entry.compressedSize});

    const char* name = reinterpret_cast<const char*>(p + CentralSize);
    auto zero = static_cast<const char*>(std::memchr(name, 0, nameLength));
    uint32_t length = zero ? uint32_t(zero - name) : nameLength;
    entry.name.resize(length);
    if(length) std::memcpy(entry.name.writableData(), name, length);
    file.append(entry);
    offset = next;
  }
  // The listed records fill the directory's stated size exactly.
  if(offset != directoryEnd) return fail();

  spans.sort([](const Span& a, const Span& b) { return a.start < b.start; });
  for(uint32_t n = 1; n < spans.size(); n++) {
    if(spans[n].start < spans[n - 1].end) return fail();
  }
  vector<string> names;
  for(auto& entry : file) names.append(entry.name);
  names.sort();
  for(uint32_t n = 1; n < names.size(); n++) {
    if(names[n] == names[n - 1]) return fail();
  }
  return true;
}

auto ZIP::close() -> void {
  fm.close();
  data = nullptr;
  size = 0;
  file.reset();
}

auto ZIP::extract(const File& entry) const -> vector<uint8_t> {
  vector<uint8_t> result;
  if(!data || !entry.data || entry.data < data) return result;
  uint64_t available = size - uint64_t(entry.data - data);
  if(entry.compressedSize > available) return result;

  if(entry.method == 0) {
    if(entry.size > entry.compressedSize) return result;
    result.resize(entry.size, 0);
    if(entry.size) std::memcpy(result.data(), entry.data, entry.size);
  } else if(entry.method == 8) {
    // The declared size sizes the result: it must be one the data can hold.
    if(entry.size > (uint64_t(entry.compressedSize) + 1) * MaxExpansion) return result;
    result.resize(entry.size, 0);
    uint32_t produced = entry.size;
    uint32_t consumed = entry.compressedSize;
    if(inflate(result.data(), produced, entry.data, consumed) != 0 || produced != entry.size) {
      result.reset();
      return result;
    }
  } else {
    return result;
  }

  Hash::CRC32 crc;
  crc.input(result.data(), result.size());
  if(crc.value() != entry.crc32) result.reset();
  return result;
}

}
