/*
 * Parses a 7z header into a table of entries and extracts single entries from it. Archive::open
 * checks the signature header, unwraps encoded headers through decodeFolder, then lets
 * parseStreams fill the stream tables and parseFiles match them to entries; that order matters,
 * because entries take sizes, CRCs and folder positions from those tables. Parsing runs through
 * Reader, whose sticky failure lets code read several values and check once. extract relies on the
 * tables of a successful open and on the caller's bytes still being there.
 */
#include <shellkit/seven-zip/archive.hpp>

#include <molv/hash/crc32.hpp>

#include <shellkit/text.hpp>

namespace shellkit::sevenzip {

namespace {

// The ids that introduce sections and properties in a 7z header; kEnd closes a list. They are
// 64-bit to compare directly with Reader::number.
enum : uint64_t {
  kEnd = 0x00, kHeader = 0x01, kArchiveProperties = 0x02, kAdditionalStreamsInfo = 0x03, kMainStreamsInfo = 0x04,
  kFilesInfo = 0x05, kPackInfo = 0x06, kUnpackInfo = 0x07, kSubStreamsInfo = 0x08, kSize = 0x09, kCRC = 0x0a,
  kFolder = 0x0b, kCodersUnpackSize = 0x0c, kNumUnpackStream = 0x0d, kEmptyStream = 0x0e, kEmptyFile = 0x0f,
  kAnti = 0x10, kName = 0x11, kWinAttributes = 0x15, kEncodedHeader = 0x17,
};

const std::string damaged = "damaged archive header";

auto crc32(const uint8_t* data, uint64_t size) -> uint32_t {
  molv::Hash::CRC32 crc;
  crc.input(data, size);
  return crc.value();
}

// Reads with bounds; the first failure sticks and every later read gives 0,
// so a loop over a count never runs past the bytes (counts are bounded too).
struct Reader {
  const uint8_t* data;
  uint64_t size;
  uint64_t position = 0;
  bool failed = false;

  // Reports nothing left after a failure, which is what makes the failure stick: the reads below
  // test this first.
  auto left() const -> uint64_t { return failed ? 0 : size - position; }
  // Returns 0 so that a reader can fail and return in one expression.
  auto fail() -> uint64_t { failed = true; return 0; }
  auto byte() -> uint8_t { return left() >= 1 ? data[position++] : uint8_t(fail()); }
  // Little-endian, and all or nothing: too few bytes fail without moving the position.
  auto fixed(uint32_t bytes) -> uint64_t {
    if(left() < bytes) return fail();
    uint64_t value = 0;
    for(uint32_t n = 0; n < bytes; n++) value |= uint64_t(data[position + n]) << (8 * n);
    position += bytes;
    return value;
  }
  // The first byte's leading ones count the bytes that follow.
  auto number() -> uint64_t {
    uint8_t first = byte();
    uint64_t value = 0;
    uint8_t mask = 0x80;
    for(uint32_t n = 0; n < 8; n++) {
      // The bits below the first zero bit are the highest part of the value. For 81 05 (hex), one
      // leading one means one more byte, 05; the remaining 1 is shifted by 8, giving 0x105 or 261.
      // A first byte of ff is followed by eight full bytes.
      if((first & mask) == 0) return value | uint64_t(first & (mask - 1)) << (8 * n);
      value |= uint64_t(byte()) << (8 * n);
      mask >>= 1;
    }
    return value;
  }
  // A count of items that each take at least one byte here, and at most `cap`.
  auto count(uint64_t cap) -> uint64_t {
    uint64_t value = number();
    if(value > cap || value > left()) return fail();
    return value;
  }
  auto skip(uint64_t bytes) -> void {
    if(left() < bytes) fail();
    else position += bytes;
  }
  // Splits off a part with its own position and failure flag, and moves past it at once. The
  // parent therefore continues at the right place however much of the part is read.
  auto take(uint64_t bytes) -> Reader {
    if(left() < bytes) return fail(), Reader{data, 0, 0, true};
    Reader part{data + position, bytes};
    position += bytes;
    return part;
  }
  auto bits(uint64_t items) -> std::vector<bool> {
    std::vector<bool> result;
    // Checked before the resize, so a huge count cannot allocate more than the bytes present
    // justify.
    if(left() < (items + 7) / 8) return fail(), result;
    result.resize(items);
    uint8_t current = 0;
    for(uint64_t n = 0; n < items; n++) {
      if(n % 8 == 0) current = byte();
      // Highest bit first: of 10 items, item 8 is bit 0x80 of the second byte.
      result[n] = current & (0x80 >> (n % 8));
    }
    return result;
  }
  auto defined(uint64_t items) -> std::vector<bool> {
    // A nonzero first byte says that all items are defined, and no bit list follows.
    if(byte() != 0) return std::vector<bool>(failed ? 0 : items, true);
    return bits(items);
  }
  auto digests(uint64_t items, std::vector<bool>& present, std::vector<uint32_t>& values) -> void {
    present = defined(items);
    values.assign(present.size(), 0);
    for(uint64_t n = 0; n < present.size(); n++) {
      // Only items marked present have four bytes stored; the others keep 0.
      if(present[n]) values[n] = uint32_t(fixed(4));
    }
  }
};

auto find(const std::vector<uint64_t>& list, uint64_t value) -> bool {
  for(auto element : list) {
    if(element == value) return true;
  }
  return false;
}

// parseFolder binds all outputs but one, each at most once, so exactly one is left: the folder's
// final output. The 0 at the end is just a fallback.
auto unboundOutput(const Folder& folder) -> uint64_t {
  for(uint64_t n = 0; n < folder.unpackSizes.size(); n++) {
    if(!find(folder.bindOut, n)) return n;
  }
  return 0;
}

auto folderSize(const Folder& folder) -> uint64_t {
  return folder.unpackSizes.empty() ? 0 : folder.unpackSizes[unboundOutput(folder)];
}

// Reads the coders, the pairs that connect them and the list of packed inputs. The unpack sizes
// get their slots here but are read later by parseStreams, as they are stored after the last
// folder.
auto parseFolder(Reader& r, Folder& folder) -> bool {
  uint64_t coders = r.number();
  if(coders == 0 || coders > Archive::MaximumCoders) return false;
  uint64_t totalIn = 0, totalOut = 0;
  for(uint64_t n = 0; n < coders && !r.failed; n++) {
    Coder coder;
    uint8_t flags = r.byte();
    // The low four bits give the id's length, 0x10 announces stream counts and 0x20 properties:
    // 0x23 is a three-byte id with properties.
    uint32_t idSize = flags & 0x0f;
    // Alternative methods belong to an old draft that no writer produced.
    if(flags & 0xc0 || idSize > 8 || r.left() < idSize) return false;
    coder.method.assign((const char*)r.data + r.position, idSize);
    r.skip(idSize);
    if(flags & 0x10) {
      coder.inStreams = r.number();
      coder.outStreams = r.number();
      // With at most 4 coders, this cap keeps the totals at 32 streams, so the sums stay small and
      // the linear searches short.
      if(coder.inStreams == 0 || coder.inStreams > 8 || coder.outStreams == 0 || coder.outStreams > 8) return false;
    }
    if(flags & 0x20) {
      uint64_t size = r.number();
      // The copy below reads the bytes directly and not through Reader, so the bound must be
      // tested here.
      if(size > r.left()) return false;
      coder.properties.assign((const char*)r.data + r.position, size);
      r.skip(size);
    }
    totalIn += coder.inStreams;
    totalOut += coder.outStreams;
    folder.coders.push_back(std::move(coder));
  }
  if(r.failed) return false;
  for(uint64_t n = 0; n + 1 < totalOut; n++) {
    uint64_t in = r.number(), out = r.number();
    // An input or output may be bound only once; unboundOutput and the count of packed streams
    // depend on it.
    if(in >= totalIn || out >= totalOut || find(folder.bindIn, in) || find(folder.bindOut, out)) return false;
    folder.bindIn.push_back(in);
    folder.bindOut.push_back(out);
  }
  // Guarantees at least one packed stream and keeps the subtraction from wrapping. Three coders of
  // 1 input and one of 4 have 7 inputs and 4 outputs, so 3 pairs leave 4 packed streams.
  if(totalIn < totalOut) return false;
  uint64_t packed = totalIn - (totalOut - 1);
  // A single packed stream has no stored index: it is the one input that no pair names. Several
  // are listed explicitly.
  if(packed == 1) {
    for(uint64_t n = 0; n < totalIn; n++) {
      if(!find(folder.bindIn, n)) folder.packedStreams.push_back(n);
    }
    if(folder.packedStreams.size() != 1) return false;
  } else {
    for(uint64_t n = 0; n < packed; n++) {
      uint64_t index = r.number();
      if(index >= totalIn || find(folder.bindIn, index) || find(folder.packedStreams, index)) return false;
      folder.packedStreams.push_back(index);
    }
  }
  folder.unpackSizes.resize(totalOut);
  return !r.failed;
}

// Divides each folder's output into substreams, one per stored file, and fills three parallel
// lists in folder order. Without a count, a folder keeps its default of one substream.
auto parseSubStreams(Reader& r, Archive::Streams& streams) -> bool {
  auto& folders = streams.folders;
  uint64_t type = r.number();
  if(type == kNumUnpackStream) {
    uint64_t total = 0;
    for(auto& folder : folders) {
      folder.substreams = r.number();
      total += folder.substreams;
      // Both tests are needed: a huge count could wrap the total back to a small number, but then
      // fails on its own.
      if(folder.substreams > Archive::MaximumEntries || total > Archive::MaximumEntries) return false;
    }
    type = r.number();
  }
  bool sizes = type == kSize;
  for(auto& folder : folders) {
    if(folder.substreams == 0) continue;
    uint64_t size = folderSize(folder), sum = 0;
    // Without sizes, the division of a folder among several substreams would be unknown.
    if(!sizes && folder.substreams > 1) return false;
    for(uint64_t n = 1; n < folder.substreams && sizes; n++) {
      // Stops at the end of the data instead of adding zero sizes up to the cap.
      if(r.left() == 0) return false;
      uint64_t part = r.number();
      if(part > size - sum) return false;
      sum += part;
      streams.substreamSizes.push_back(part);
    }
    // The last size is not stored but is what remains: a folder of 100 bytes with 3 substreams
    // stores 30 and 50, and the third gets 20.
    streams.substreamSizes.push_back(size - sum);
  }
  if(sizes) type = r.number();

  uint64_t unknown = 0;
  for(auto& folder : folders) {
    // A folder with one substream and its own CRC is left out of the digest list, as the two would
    // be equal. The loop below must skip the same folders or later CRCs would shift.
    if(!(folder.substreams == 1 && folder.hasCrc)) unknown += folder.substreams;
  }
  std::vector<bool> present;
  std::vector<uint32_t> values;
  if(type == kCRC) {
    r.digests(unknown, present, values);
    type = r.number();
  }
  uint64_t next = 0;
  for(auto& folder : folders) {
    if(folder.substreams == 1 && folder.hasCrc) {
      streams.substreamHasCrc.push_back(true);
      streams.substreamCrc.push_back(folder.crc);
      continue;
    }
    for(uint64_t n = 0; n < folder.substreams; n++, next++) {
      // Without a digest section present is empty, so these substreams are marked as having no
      // CRC.
      bool has = next < present.size() && present[next];
      streams.substreamHasCrc.push_back(has);
      streams.substreamCrc.push_back(has ? values[next] : 0);
    }
  }
  return !r.failed && type == kEnd;
}

// Sections are optional but come in a fixed order: packed streams, folders, substreams, end. The
// variable type holds the id read ahead for the next section.
auto parseStreams(Reader& r, Archive::Streams& streams) -> bool {
  uint64_t type = r.number();
  if(type == kPackInfo) {
    streams.packPosition = r.number();
    uint64_t count = r.count(Archive::MaximumFolders);
    streams.packSizes.assign(count, 0);
    while(!r.failed) {
      type = r.number();
      if(type == kEnd) break;
      if(type == kSize) {
        for(auto& size : streams.packSizes) size = r.number();
      } else if(type == kCRC) {
        // Digests of packed streams are read only to get past them; the values are dropped.
        std::vector<bool> present;
        std::vector<uint32_t> values;
        r.digests(count, present, values);
      } else {
        return false;
      }
    }
    type = r.number();
  }
  if(type == kUnpackInfo) {
    if(r.number() != kFolder) return false;
    uint64_t count = r.count(Archive::MaximumFolders);
    if(r.byte() != 0) return false;  // "External": folders kept elsewhere
    streams.folders.resize(count);
    uint64_t packIndex = 0;
    for(auto& folder : streams.folders) {
      if(!parseFolder(r, folder)) return false;
      // Folders take packed streams in sequence: if three folders use 1, 4 and 1, they start at 0,
      // 1 and 5.
      folder.firstPackStream = packIndex;
      packIndex += folder.packedStreams.size();
      if(packIndex > streams.packSizes.size()) return false;
    }
    if(r.number() != kCodersUnpackSize) return false;
    for(auto& folder : streams.folders) {
      for(auto& size : folder.unpackSizes) size = r.number();
    }
    type = r.number();
    if(type == kCRC) {
      std::vector<bool> present;
      std::vector<uint32_t> values;
      r.digests(count, present, values);
      for(uint64_t n = 0; n < present.size(); n++) {
        streams.folders[n].hasCrc = present[n];
        streams.folders[n].crc = values[n];
      }
      type = r.number();
    }
    if(type != kEnd) return false;
    type = r.number();
  }
  if(type == kSubStreamsInfo) {
    if(!parseSubStreams(r, streams)) return false;
    type = r.number();
  } else {
    // Without a substream section a folder is one substream, so its own size and CRC go into the
    // lists that parseFiles reads.
    for(auto& folder : streams.folders) {
      streams.substreamSizes.push_back(folderSize(folder));
      streams.substreamHasCrc.push_back(folder.hasCrc);
      streams.substreamCrc.push_back(folder.crc);
    }
  }
  return !r.failed && type == kEnd;
}

// Takes the reader by value, as the property belongs to this call alone. Names are 16-bit
// little-endian units ended by a zero unit, one for each file in order.
auto parseNames(Reader r, uint64_t files, std::vector<Entry>& entries) -> bool {
  if(r.byte() != 0) return false;  // "External"
  if(r.left() % 2) return false;
  for(uint64_t n = 0; n < files; n++) {
    std::wstring name;
    while(true) {
      if(r.left() < 2) return false;
      auto unit = wchar_t(r.fixed(2));
      if(unit == 0) break;
      name += unit;
    }
    entries[n].name = toUtf8(name);
  }
  // Leftover bytes mean that names and file count disagree.
  return r.left() == 0 && !r.failed;
}

// Collects the properties first and builds the entries afterwards, since the flags, names and
// attributes arrive as separate lists over the files.
auto parseFiles(Reader& r, const Archive::Streams& streams, std::vector<Entry>& entries) -> bool {
  uint64_t files = r.count(Archive::MaximumEntries);
  entries.assign(files, {});
  std::vector<bool> emptyStream(files, false), emptyFile, anti, attributesPresent;
  std::vector<uint32_t> attributes;
  uint64_t empties = 0;
  while(!r.failed) {
    uint64_t type = r.number();
    if(type == kEnd) break;
    uint64_t size = r.number();
    // Taking the property whole lets unknown types be passed over by their size.
    Reader property = r.take(size);
    if(r.failed) return false;
    switch(type) {
    case kEmptyStream:
      // The lists for empty files and anti items have one bit per entry without a stream, not per
      // file, so this count has to be known before they are read.
      emptyStream = property.bits(files);
      empties = 0;
      for(bool empty : emptyStream) empties += empty;
      break;
    case kEmptyFile:
      emptyFile = property.bits(empties);
      break;
    case kAnti:
      anti = property.bits(empties);
      break;
    case kName:
      if(!parseNames(property, files, entries)) return false;
      break;
    case kWinAttributes:
      attributesPresent = property.defined(files);
      if(property.byte() != 0) return false;  // "External"
      attributes.assign(files, 0);
      for(uint64_t n = 0; n < attributesPresent.size(); n++) {
        if(attributesPresent[n]) attributes[n] = uint32_t(property.fixed(4));
      }
      break;
    default:
      break;  // times, kDummy padding and anything newer: not needed here
    }
    if(property.failed) return false;
  }
  if(r.failed || emptyStream.size() != files) return false;

  // Streams are dealt out to the files in order. With folder 0 holding substreams of 30 and 50 and
  // the second of three files having no stream, file 0 gets offset 0 and file 2 offset 30. Offsets
  // restart in a new folder, and folders without substreams are passed over.
  uint64_t stream = 0, emptyIndex = 0, folder = 0, inFolder = 0, offset = 0;
  for(uint64_t n = 0; n < files; n++) {
    auto& entry = entries[n];
    if(emptyStream[n]) {
      // An entry without a stream is a directory unless its bit marks it as an empty file.
      entry.isDirectory = !(emptyIndex < emptyFile.size() && emptyFile[emptyIndex]);
      entry.isAnti = emptyIndex < anti.size() && anti[emptyIndex];
      emptyIndex++;
    } else {
      while(folder < streams.folders.size() && inFolder >= streams.folders[folder].substreams) folder++, inFolder = 0, offset = 0;
      if(folder >= streams.folders.size() || stream >= streams.substreamSizes.size()) return false;
      entry.hasStream = true;
      entry.size = streams.substreamSizes[stream];
      entry.hasCrc = streams.substreamHasCrc[stream];
      entry.crc = streams.substreamCrc[stream];
      entry.folder = uint32_t(folder);
      entry.offset = offset;
      offset += entry.size;
      inFolder++, stream++;
    }
    // 0x10 is the Windows directory attribute. The size test comes first because the lists are
    // empty when the property was absent.
    if(n < attributes.size() && attributesPresent[n] && (attributes[n] & 0x10)) entry.isDirectory = true;
  }
  // Substreams left without a file mean that the header contradicts itself.
  return stream == streams.substreamSizes.size();
}

}

auto Archive::open(const uint8_t* data, uint64_t size) -> std::string {
  // Keeps the pointer, not a copy; results of an earlier open are dropped before anything can
  // fail.
  _data = data, _size = size;
  _streams = {};
  _entries.clear();
  static const uint8_t signature[6] = {'7', 'z', 0xbc, 0xaf, 0x27, 0x1c};
  if(size < 32 || !std::equal(signature, signature + 6, data)) return "not a 7z archive";
  if(data[6] != 0) return "unsupported 7z version";
  // Bytes 12 to 31 hold the main header's offset, size and CRC, and the CRC at byte 8 covers
  // exactly these 20 bytes.
  Reader start{data + 12, 20};
  uint64_t nextOffset = start.fixed(8), nextSize = start.fixed(8);
  uint32_t nextCrc = uint32_t(start.fixed(4));
  if(crc32(data + 12, 20) != uint32_t(Reader{data + 8, 4}.fixed(4))) return damaged;
  if(nextSize == 0) return {};  // an empty archive
  // The offset is counted from byte 32. Testing it first keeps the second subtraction from
  // wrapping.
  if(nextOffset > size - 32 || nextSize > size - 32 - nextOffset) return "truncated archive";
  if(nextSize > MaximumHeaderSize) return damaged;
  const uint8_t* header = data + 32 + nextOffset;
  if(crc32(header, nextSize) != nextCrc) return damaged;

  // Lives outside the loop because the reader points into it once a header has been decoded.
  std::vector<uint8_t> decoded;
  Reader r{header, nextSize};
  // An encoded header is a folder of its own; it might be encoded again.
  for(uint32_t depth = 0; r.left() && r.data[r.position] == kEncodedHeader; depth++) {
    // Up to four encoded layers are unwrapped; a fifth is refused, which bounds the work.
    if(depth == 4) return damaged;
    r.byte();
    Streams streams;
    if(!parseStreams(r, streams) || streams.folders.empty()) return damaged;
    uint64_t unpacked = folderSize(streams.folders[0]);
    if(unpacked == 0 || unpacked > MaximumHeaderSize) return damaged;
    std::vector<uint8_t> next;
    auto error = decodeFolder(streams, 0, unpacked, next);
    if(!error.empty()) return error;
    if(streams.folders[0].hasCrc && crc32(next.data(), next.size()) != streams.folders[0].crc) return "archive header fails its CRC check";
    // The old buffer goes away here, so the reader must be pointed at the new one before its next
    // use.
    decoded = std::move(next);
    r = Reader{decoded.data(), decoded.size()};
  }
  if(r.byte() != kHeader) return damaged;
  uint64_t type = r.number();
  // A list of type, size and content, ended by type 0; the contents are skipped.
  if(type == kArchiveProperties) {
    while(!r.failed && r.byte() != 0) r.skip(r.number());
    type = r.number();
  }
  if(type == kAdditionalStreamsInfo) return "unsupported archive header";
  if(type == kMainStreamsInfo) {
    if(!parseStreams(r, _streams)) return damaged;
    type = r.number();
  }
  if(type == kFilesInfo) {
    if(!parseFiles(r, _streams, _entries)) return damaged;
    type = r.number();
  } else if(!_streams.substreamSizes.empty()) {
    return damaged;
  }
  // Clears the entries so that a header with a bad end offers nothing to extract.
  if(r.failed || type != kEnd) {
    _entries.clear();
    return damaged;
  }
  return {};
}

// A file inside a solid folder needs everything before it decoded too, so the cost grows with its
// offset. Nothing is cached between calls.
auto Archive::extract(uint64_t index, std::vector<uint8_t>& output) const -> std::string {
  output.clear();
  if(index >= _entries.size()) return "no such entry";
  auto& entry = _entries[index];
  if(entry.isDirectory || entry.isAnti) return "not a file";
  // An empty file succeeds with empty output and must not go on, as an entry without a stream has
  // no folder of its own.
  if(!entry.hasStream || entry.size == 0) return {};
  auto& folder = _streams.folders[entry.folder];
  // The sum cannot overflow, because parseSubStreams keeps the substreams within the folder's
  // size. An entry of 50 bytes at offset 30 needs 80, of which bytes 30 to 79 are copied out.
  uint64_t need = entry.offset + entry.size;
  if(need > MaximumDecode) return "entry lies too deep in its solid block";
  std::vector<uint8_t> decoded;
  auto error = decodeFolder(_streams, entry.folder, need, decoded);
  if(!error.empty()) return error;
  // The folder's CRC covers its whole output, so it can be tested only when this entry reaches the
  // end.
  if(need == folderSize(folder) && folder.hasCrc && crc32(decoded.data(), decoded.size()) != folder.crc) return "data fails its CRC check";
  output.assign(decoded.begin() + entry.offset, decoded.begin() + need);
  if(entry.hasCrc && crc32(output.data(), output.size()) != entry.crc) {
    // Bytes that fail the check are not handed to the caller.
    output.clear();
    return "data fails its CRC check";
  }
  return {};
}

}
