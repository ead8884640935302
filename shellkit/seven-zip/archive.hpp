#pragma once

// A 7z archive read from memory: the signature header, the (possibly
// encoded) header database, and the decoding of one entry. Every offset,
// size and count is checked against the bytes that hold it.

#include <cstdint>
#include <string>
#include <vector>

namespace shellkit::sevenzip {

struct Coder {
  std::string method;      // the method id's bytes
  std::string properties;
  uint64_t inStreams = 1;
  uint64_t outStreams = 1;
};

struct Folder {
  std::vector<Coder> coders;
  std::vector<uint64_t> bindIn, bindOut;  // pairs: coder input <- coder output
  std::vector<uint64_t> packedStreams;    // the folder's inputs among the coder inputs
  std::vector<uint64_t> unpackSizes;      // one per coder output
  uint64_t firstPackStream = 0;
  uint64_t substreams = 1;
  bool hasCrc = false;
  uint32_t crc = 0;
};

struct Entry {
  std::string name;  // UTF-8
  uint64_t size = 0;
  bool hasStream = false;
  bool isDirectory = false;
  bool isAnti = false;
  bool hasCrc = false;
  uint32_t crc = 0;
  uint32_t folder = 0;
  uint64_t offset = 0;  // within the folder's output
};

class Archive {
public:
  // Fixed caps against hostile headers, far above what real archives of
  // games hold, and low enough that the records they allow stay small.
  static constexpr uint64_t MaximumHeaderSize = 16 << 20;
  static constexpr uint64_t MaximumEntries = 1 << 18;
  static constexpr uint64_t MaximumFolders = 1 << 16;
  static constexpr uint64_t MaximumCoders = 4;
  // Decoding never goes further than this into a folder's output.
  static constexpr uint64_t MaximumDecode = 512ull << 20;

  // The bytes must outlive the archive. Empty on success, else the reason.
  auto open(const uint8_t* data, uint64_t size) -> std::string;
  auto entries() const -> const std::vector<Entry>& { return _entries; }
  // The entry's bytes, its CRC checked when the archive has one.
  auto extract(uint64_t index, std::vector<uint8_t>& output) const -> std::string;

  struct Streams {
    uint64_t packPosition = 0;
    std::vector<uint64_t> packSizes;
    std::vector<Folder> folders;
    std::vector<uint64_t> substreamSizes;
    std::vector<bool> substreamHasCrc;
    std::vector<uint32_t> substreamCrc;
  };

private:
  auto decodeFolder(const Streams& streams, uint64_t folder, uint64_t need, std::vector<uint8_t>& output) const -> std::string;

  const uint8_t* _data = nullptr;
  uint64_t _size = 0;
  Streams _streams;
  std::vector<Entry> _entries;
};

// The readable name of a method id, for messages.
auto methodName(const std::string& method) -> std::string;

}
