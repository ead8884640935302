#pragma once

// Small 7z archives for the reader's seeds: one folder whose coders are
// chained outermost first over raw streams of liblzma, the entries of the
// folder as its substreams, and the header stored as it is or itself
// packed into a folder of LZMA2.

#include <cstdint>
#include <string>
#include <vector>

#include <lzma.h>

#include <molv/hash/crc32.hpp>

namespace Fuzz::SevenZip {

using Bytes = std::vector<uint8_t>;

inline auto crc(const Bytes& data) -> uint32_t {
  molv::Hash::CRC32 hash;
  hash.input(data.data(), data.size());
  return hash.value();
}

inline auto number(Bytes& out, uint64_t value) -> void {
  for(uint32_t n = 0; n <= 8; n++) {
    if(n == 8 || value < (uint64_t(1) << (8 * n + 7 - n))) {
      uint8_t first = uint8_t((0xff << (8 - n)) & 0xff);
      if(n < 8) first |= uint8_t(value >> (8 * n));
      out.push_back(first);
      for(uint32_t k = 0; k < n; k++) out.push_back(uint8_t(value >> (8 * k)));
      return;
    }
  }
}

inline auto fixed(Bytes& out, uint64_t value, uint32_t bytes) -> void {
  for(uint32_t n = 0; n < bytes; n++) out.push_back(uint8_t(value >> (8 * n)));
}

struct Coder {
  std::string method;
  Bytes properties;
  lzma_filter filter;  // the same stage for liblzma
};

inline auto lzma2(lzma_options_lzma& options) -> Coder {
  lzma_lzma_preset(&options, 6);
  options.dict_size = 1 << 16;
  return {"\x21", {8}, {LZMA_FILTER_LZMA2, &options}};  // 8: a 64 KiB dictionary
}

inline auto lzma1(lzma_options_lzma& options) -> Coder {
  lzma_lzma_preset(&options, 6);
  options.dict_size = 1 << 16;
  Bytes properties = {uint8_t((options.pb * 5 + options.lp) * 9 + options.lc)};
  fixed(properties, options.dict_size, 4);
  return {"\x03\x01\x01", properties, {LZMA_FILTER_LZMA1, &options}};
}

inline auto delta(lzma_options_delta& options, uint32_t distance) -> Coder {
  options = {};
  options.type = LZMA_DELTA_TYPE_BYTE, options.dist = distance;
  return {"\x03", {uint8_t(distance - 1)}, {LZMA_FILTER_DELTA, &options}};
}

inline auto copy() -> Coder { return {std::string(1, '\0'), {}, {LZMA_VLI_UNKNOWN, nullptr}}; }

// The coders' chain over data, innermost (the packed stream) last.
inline auto pack(const Bytes& data, const std::vector<Coder>& chain) -> Bytes {
  std::vector<lzma_filter> filters;
  for(auto& coder : chain) {
    if(coder.filter.id != LZMA_VLI_UNKNOWN) filters.push_back(coder.filter);
  }
  if(filters.empty()) return data;
  filters.push_back({LZMA_VLI_UNKNOWN, nullptr});
  Bytes out(data.size() + data.size() / 2 + 4096);
  size_t written = 0;
  if(lzma_raw_buffer_encode(filters.data(), nullptr, data.data(), data.size(), out.data(), &written, out.size()) != LZMA_OK) {
    return {};
  }
  out.resize(written);
  return out;
}

// Pack info, then one folder of the chain, unpacking to size bytes.
inline auto streams(Bytes& h, uint64_t position, uint64_t packed, const std::vector<Coder>& chain, uint64_t size, uint32_t check) -> void {
  h.push_back(0x06), number(h, position), number(h, 1), h.push_back(0x09), number(h, packed), h.push_back(0x00);
  h.push_back(0x07), h.push_back(0x0b), number(h, 1), h.push_back(0x00);
  number(h, chain.size());
  for(auto& coder : chain) {
    h.push_back(uint8_t(coder.method.size() | (coder.properties.size() ? 0x20 : 0)));
    h.insert(h.end(), coder.method.begin(), coder.method.end());
    if(coder.properties.size()) number(h, coder.properties.size()), h.insert(h.end(), coder.properties.begin(), coder.properties.end());
  }
  for(uint64_t n = 0; n + 1 < chain.size(); n++) number(h, n), number(h, n + 1);  // coder n reads coder n+1
  h.push_back(0x0c);
  for(uint64_t n = 0; n < chain.size(); n++) number(h, size);
  h.push_back(0x0a), h.push_back(0x01), fixed(h, check, 4);
  h.push_back(0x00);
}

struct File {
  std::string name;
  Bytes data;
};

// An archive of files (none empty) in one solid folder of the chain.
inline auto archive(const std::vector<File>& files, const std::vector<Coder>& chain, bool packHeader) -> Bytes {
  Bytes all;
  for(auto& file : files) all.insert(all.end(), file.data.begin(), file.data.end());
  Bytes packed = pack(all, chain);

  Bytes h = {0x01, 0x04};
  streams(h, 0, packed.size(), chain, all.size(), crc(all));
  if(files.size() > 1) {  // else the folder is the one file, its CRC the folder's
    h.push_back(0x08), h.push_back(0x0d), number(h, files.size());
    h.push_back(0x09);
    for(size_t n = 0; n + 1 < files.size(); n++) number(h, files[n].data.size());
    h.push_back(0x0a), h.push_back(0x01);
    for(auto& file : files) fixed(h, crc(file.data), 4);
    h.push_back(0x00);
  }
  h.push_back(0x00);
  h.push_back(0x05), number(h, files.size());
  Bytes names = {0};
  for(auto& file : files) {
    for(char c : file.name) names.push_back(uint8_t(c)), names.push_back(0);
    names.push_back(0), names.push_back(0);
  }
  h.push_back(0x11), number(h, names.size()), h.insert(h.end(), names.begin(), names.end());
  h.push_back(0x00), h.push_back(0x00);

  Bytes body = packed;
  if(packHeader) {
    lzma_options_lzma options;
    std::vector<Coder> headerChain = {lzma2(options)};
    Bytes packedHeader = pack(h, headerChain);
    Bytes encoded = {0x17};
    streams(encoded, body.size(), packedHeader.size(), headerChain, h.size(), crc(h));
    encoded.push_back(0x00);
    body.insert(body.end(), packedHeader.begin(), packedHeader.end());
    h = encoded;
  }

  Bytes start;
  fixed(start, body.size(), 8), fixed(start, h.size(), 8), fixed(start, crc(h), 4);
  Bytes out = {'7', 'z', 0xbc, 0xaf, 0x27, 0x1c, 0x00, 0x04};
  fixed(out, crc(start), 4);
  out.insert(out.end(), start.begin(), start.end());
  out.insert(out.end(), body.begin(), body.end());
  out.insert(out.end(), h.begin(), h.end());
  return out;
}

}
