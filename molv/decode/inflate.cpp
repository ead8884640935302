#include "molv/decode/inflate.hpp"

#include <cstring>

// Huffman codes are decoded one bit at a time from canonical code counts:
// small and table-light rather than fast.

namespace molv::Decode {

namespace {

constexpr int MaxBits = 15;
constexpr int MaxLiteralCodes = 286;
constexpr int MaxDistanceCodes = 30;
constexpr int FixedLiteralCodes = 288;
constexpr int CodeLengthCodes = 19;

// Thrown when the input ends inside a block; caught in inflate() alone.
struct InputExhausted {};

struct Huffman {
  const int16_t* count;   // count[len]: symbols with a code of len bits
  const int16_t* symbol;  // symbols ordered by code length, then value
};

struct State {
  uint8_t* output;
  uint32_t outputLength;
  uint32_t outputCount;
  const uint8_t* input;
  uint32_t inputLength;
  uint32_t inputCount;
  int32_t bitBuffer;
  int32_t bitCount;
};

constexpr uint16_t lengthBase[29] = {
  3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
  35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t lengthExtra[29] = {
  0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
  3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t distanceBase[30] = {
  1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
  257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t distanceExtra[30] = {
  0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
  7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t codeLengthOrder[CodeLengthCodes] = {
  16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Takes `need` bits (at most 13), least significant first.
auto bits(State& s, int need) -> int {
  int32_t value = s.bitBuffer;
  while(s.bitCount < need) {
    if(s.inputCount == s.inputLength) throw InputExhausted{};
    value |= int32_t(s.input[s.inputCount++]) << s.bitCount;
    s.bitCount += 8;
  }
  s.bitBuffer = value >> need;
  s.bitCount -= need;
  return value & ((1 << need) - 1);
}

// Room for `n` more output bytes. In counting mode only the 32-bit count
// limits, so that a hostile stream cannot wrap it.
auto room(const State& s, uint32_t n) -> bool {
  uint32_t limit = s.output ? s.outputLength : UINT32_MAX;
  return limit - s.outputCount >= n;
}

auto stored(State& s) -> int {
  s.bitBuffer = 0;
  s.bitCount = 0;
  if(s.inputLength - s.inputCount < 4) return 2;
  const uint8_t* header = s.input + s.inputCount;
  uint32_t length = header[0] | header[1] << 8;
  if(header[2] != uint8_t(~header[0]) || header[3] != uint8_t(~header[1])) return 2;
  s.inputCount += 4;
  if(s.inputLength - s.inputCount < length) return 2;
  if(!room(s, length)) return 1;
  if(s.output && length) std::memcpy(s.output + s.outputCount, s.input + s.inputCount, length);
  s.outputCount += length;
  s.inputCount += length;
  return 0;
}

auto decode(State& s, const Huffman& h) -> int {
  int code = 0;   // bits read so far, most significant first
  int first = 0;  // first code of the current length
  int index = 0;  // first symbol of the current length in h.symbol
  for(int length = 1; length <= MaxBits; length++) {
    code |= bits(s, 1);
    int count = h.count[length];
    if(code - count < first) return h.symbol[index + (code - first)];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return -10;
}

// Builds a canonical code from `n` code lengths (each 0..15) into count[16]
// and symbol[n]. Returns 0 when complete, a positive count of missing codes
// when incomplete, and a negative value when over-subscribed.
auto construct(int16_t* count, int16_t* symbol, const int16_t* lengths, int n) -> int {
  for(int length = 0; length <= MaxBits; length++) count[length] = 0;
  for(int s = 0; s < n; s++) count[lengths[s]]++;
  if(count[0] == n) return 0;

  int left = 1;
  for(int length = 1; length <= MaxBits; length++) {
    left <<= 1;
    left -= count[length];
    if(left < 0) return left;
  }

  int16_t offsets[MaxBits + 1];
  offsets[1] = 0;
  for(int length = 1; length < MaxBits; length++) offsets[length + 1] = offsets[length] + count[length];
  for(int s = 0; s < n; s++) {
    if(lengths[s] != 0) symbol[offsets[lengths[s]]++] = int16_t(s);
  }
  return left;
}

auto codes(State& s, const Huffman& literals, const Huffman& distances) -> int {
  while(true) {
    int symbol = decode(s, literals);
    if(symbol < 0) return symbol;
    if(symbol < 256) {
      if(!room(s, 1)) return 1;
      if(s.output) s.output[s.outputCount] = uint8_t(symbol);
      s.outputCount++;
      continue;
    }
    if(symbol == 256) return 0;

    symbol -= 257;
    if(symbol >= 29) return -10;
    uint32_t length = lengthBase[symbol] + bits(s, lengthExtra[symbol]);

    symbol = decode(s, distances);
    if(symbol < 0) return symbol;
    if(symbol >= MaxDistanceCodes) return -10;
    uint32_t distance = distanceBase[symbol] + bits(s, distanceExtra[symbol]);
    if(distance > s.outputCount) return -11;

    if(!room(s, length)) return 1;
    if(s.output) {
      // Byte by byte: an overlapping match repeats its pattern.
      uint8_t* to = s.output + s.outputCount;
      const uint8_t* from = to - distance;
      for(uint32_t n = 0; n < length; n++) to[n] = from[n];
    }
    s.outputCount += length;
  }
}

struct FixedCodes {
  int16_t literalCount[MaxBits + 1];
  int16_t literalSymbol[FixedLiteralCodes];
  int16_t distanceCount[MaxBits + 1];
  int16_t distanceSymbol[MaxDistanceCodes];

  FixedCodes() {
    int16_t lengths[FixedLiteralCodes];
    int s = 0;
    for(; s < 144; s++) lengths[s] = 8;
    for(; s < 256; s++) lengths[s] = 9;
    for(; s < 280; s++) lengths[s] = 7;
    for(; s < FixedLiteralCodes; s++) lengths[s] = 8;
    construct(literalCount, literalSymbol, lengths, FixedLiteralCodes);
    for(s = 0; s < MaxDistanceCodes; s++) lengths[s] = 5;
    construct(distanceCount, distanceSymbol, lengths, MaxDistanceCodes);
  }
};

auto fixed(State& s) -> int {
  // Built on first use; a function-local static is also safe across threads.
  static const FixedCodes table;
  return codes(s, {table.literalCount, table.literalSymbol}, {table.distanceCount, table.distanceSymbol});
}

auto dynamic(State& s) -> int {
  int literalCodes = bits(s, 5) + 257;
  int distanceCodes = bits(s, 5) + 1;
  int lengthCodes = bits(s, 4) + 4;
  if(literalCodes > MaxLiteralCodes || distanceCodes > MaxDistanceCodes) return -3;

  int16_t lengths[MaxLiteralCodes + MaxDistanceCodes];
  int16_t literalCount[MaxBits + 1], literalSymbol[MaxLiteralCodes];
  int16_t distanceCount[MaxBits + 1], distanceSymbol[MaxDistanceCodes];
  Huffman literals{literalCount, literalSymbol};
  Huffman distances{distanceCount, distanceSymbol};

  int index = 0;
  for(; index < lengthCodes; index++) lengths[codeLengthOrder[index]] = int16_t(bits(s, 3));
  for(; index < CodeLengthCodes; index++) lengths[codeLengthOrder[index]] = 0;
  if(construct(literalCount, literalSymbol, lengths, CodeLengthCodes) != 0) return -4;

  int total = literalCodes + distanceCodes;
  index = 0;
  while(index < total) {
    int symbol = decode(s, literals);
    if(symbol < 0) return symbol;
    if(symbol < 16) {
      lengths[index++] = int16_t(symbol);
      continue;
    }
    int16_t length = 0;
    int repeat;
    if(symbol == 16) {
      if(index == 0) return -5;
      length = lengths[index - 1];
      repeat = 3 + bits(s, 2);
    } else if(symbol == 17) {
      repeat = 3 + bits(s, 3);
    } else {
      repeat = 11 + bits(s, 7);
    }
    if(index + repeat > total) return -6;
    while(repeat--) lengths[index++] = length;
  }

  if(lengths[256] == 0) return -9;

  int left = construct(literalCount, literalSymbol, lengths, literalCodes);
  if(left < 0 || (left > 0 && literalCodes - literalCount[0] != 1)) return -7;
  left = construct(distanceCount, distanceSymbol, lengths + literalCodes, distanceCodes);
  if(left < 0 || (left > 0 && distanceCodes - distanceCount[0] != 1)) return -8;

  return codes(s, literals, distances);
}

}

auto inflate(uint8_t* target, uint32_t& targetLength, const uint8_t* source, uint32_t& sourceLength) -> int {
  State s{target, targetLength, 0, source, source ? sourceLength : 0, 0, 0, 0};
  int result;
  try {
    int last;
    do {
      last = bits(s, 1);
      switch(bits(s, 2)) {
      case 0: result = stored(s); break;
      case 1: result = fixed(s); break;
      case 2: result = dynamic(s); break;
      default: result = -1; break;
      }
    } while(result == 0 && !last);
  } catch(const InputExhausted&) {
    result = 2;
  }
  if(result <= 0) {
    targetLength = s.outputCount;
    sourceLength = s.inputCount;
  }
  return result;
}

}
