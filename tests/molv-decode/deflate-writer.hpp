#pragma once
// Test-side DEFLATE bit writer, used to craft streams the decoder must accept
// or refuse in exactly one way.

#include <cstdint>
#include <vector>

namespace tarquil::test {

struct BitWriter {
  std::vector<uint8_t> bytes;
  int used = 8;  // bits used in the last byte

  // A value of `count` bits, least significant first (header fields, extra bits).
  void put(uint32_t value, int count) {
    for(int n = 0; n < count; n++) bit((value >> n) & 1);
  }
  // A Huffman code of `length` bits, most significant first.
  void code(uint32_t value, int length) {
    for(int n = length - 1; n >= 0; n--) bit((value >> n) & 1);
  }
  void bit(uint32_t b) {
    if(used == 8) bytes.push_back(0), used = 0;
    bytes.back() |= uint8_t(b << used++);
  }
  void align() { used = 8; }
};

// Canonical codes for a list of code lengths (RFC 1951 3.2.2).
inline auto canonicalCodes(const std::vector<int>& lengths) -> std::vector<uint32_t> {
  int count[16] = {};
  for(int length : lengths) count[length]++;
  count[0] = 0;
  uint32_t next[16] = {};
  uint32_t code = 0;
  for(int bits = 1; bits < 16; bits++) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  std::vector<uint32_t> codes(lengths.size());
  for(size_t s = 0; s < lengths.size(); s++) {
    if(lengths[s]) codes[s] = next[lengths[s]]++;
  }
  return codes;
}

// The code-length code used by every crafted dynamic header: all 19 symbols
// present (13 of 4 bits, 6 of 5 bits), so any length symbol can be written.
struct CodeLengthCode {
  std::vector<int> lengths;
  std::vector<uint32_t> codes;
  CodeLengthCode() {
    lengths.assign(19, 4);
    for(int s = 13; s < 19; s++) lengths[s] = 5;
    codes = canonicalCodes(lengths);
  }
  void write(BitWriter& w, int symbol) const { w.code(codes[symbol], lengths[symbol]); }
};

// Writes a dynamic block header up to (not including) the code lengths:
// last flag, type 2, HLIT, HDIST, HCLEN = 19 and the code-length code.
inline void dynamicHeader(BitWriter& w, bool last, int literalCodes, int distanceCodes, const CodeLengthCode& clc) {
  static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  w.put(last, 1);
  w.put(2, 2);
  w.put(literalCodes - 257, 5);
  w.put(distanceCodes - 1, 5);
  w.put(19 - 4, 4);
  for(int n = 0; n < 19; n++) w.put(clc.lengths[order[n]], 3);
}

// A whole dynamic header: the lengths written one symbol each (no repeats).
inline void dynamicBlock(BitWriter& w, bool last, const std::vector<int>& literalLengths, const std::vector<int>& distanceLengths) {
  CodeLengthCode clc;
  dynamicHeader(w, last, int(literalLengths.size()), int(distanceLengths.size()), clc);
  for(int length : literalLengths) clc.write(w, length);
  for(int length : distanceLengths) clc.write(w, length);
}

}  // namespace tarquil::test
