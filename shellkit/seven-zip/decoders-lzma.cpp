/*
 * Turns stored, LZMA and LZMA2 input into plain bytes, the last two over the LZMA SDK's decoder.
 * For those two the output vector doubles as the dictionary that matches copy from, so nothing is
 * copied out afterwards. Both go through run, which takes turns between growing the vector and
 * decoding into it. decodeLzma needs one such run for its whole input, while decodeLzma2 reads the
 * chunk headers itself and makes one run for each compressed chunk, with the decoder's state
 * carried from chunk to chunk.
 */
#include <shellkit/seven-zip/decoders.hpp>

#include <cstdlib>
#include <cstring>

#include <LzmaDec.h>

// Defined by the SDK's LzmaDec.c but not declared in its header: resets the
// range coder, and the dictionary position and the coder state on request.
extern "C" void LzmaDec_InitDicAndState(CLzmaDec* p, Bool initDic, Bool initState);

namespace shellkit::sevenzip {

namespace {

// A zero size gives null, not whatever malloc(0) would return.
void* allocate(void*, size_t size) { return size ? std::malloc(size) : nullptr; }
void release(void*, void* address) { std::free(address); }
ISzAlloc allocator = {allocate, release};

// The decoder's dictionary is the output itself. It grows by doubling up to
// `need`; the decoder keeps positions, so only its pointer changes.
struct Output {
  std::vector<uint8_t>& bytes;
  uint64_t need;
  CLzmaDec& decoder;

  // Asks are capped at `need`, and the first one gives 1 MiB or `need`, whichever is smaller.
  // After that 1 MiB becomes 2, then 4, so long outputs are moved only a few times.
  auto room(uint64_t wanted) -> void {
    if(wanted > need) wanted = need;
    if(wanted <= bytes.size()) return;
    uint64_t size = bytes.size() < (1u << 20) ? (1u << 20) : bytes.size() * 2;
    if(size < wanted) size = wanted;
    if(size > need) size = need;
    bytes.resize(size);
    // resize may move the bytes, and the decoder would go on writing to freed memory with the old
    // pointer.
    decoder.dic = bytes.data();
    decoder.dicBufSize = bytes.size();
  }
};

// Runs the decoder until `limit` bytes are out or the input ends.
auto run(CLzmaDec& decoder, Output& output, const uint8_t* input, uint64_t& position, uint64_t end, uint64_t limit,
         ELzmaFinishMode finish, ELzmaStatus& status) -> SRes {
  while(true) {
    // Each pass asks for 1 MiB past the current position at most, so the vector grows with what
    // was decoded and not with what was promised.
    output.room(decoder.dicPos + (1u << 20) < limit ? decoder.dicPos + (1u << 20) : limit);
    // Doubling can take the vector past this chunk's end, so the limit has to bound the pass as
    // well.
    SizeT dicLimit = output.bytes.size() < limit ? output.bytes.size() : limit;
    SizeT inputLength = end - position;
    auto before = decoder.dicPos;
    // A pass that stops at the end of the buffer is not the end of the chunk, so the caller's
    // finish mode counts only for a pass that can reach the limit.
    auto mode = dicLimit == limit ? finish : LZMA_FINISH_ANY;
    SRes result = LzmaDec_DecodeToDic(&decoder, dicLimit, input + position, &inputLength, mode, &status);
    // inputLength goes in as the bytes on offer and comes back as the bytes used.
    position += inputLength;
    if(result != SZ_OK) return result;
    if(decoder.dicPos >= limit || status == LZMA_STATUS_FINISHED_WITH_MARK) return SZ_OK;
    // Running dry is no error here: the callers compare dicPos with what they wanted.
    if(status == LZMA_STATUS_NEEDS_MORE_INPUT && position >= end) return SZ_OK;
    // A pass that neither read nor wrote, with room left, would repeat forever.
    if(inputLength == 0 && decoder.dicPos == before && dicLimit > decoder.dicPos) return SZ_ERROR_DATA;
  }
}

// Owns the probability table, so every early return in the decoders frees it.
struct Decoder {
  CLzmaDec state;
  Decoder() {
    std::memset(&state, 0, sizeof(state));
    LzmaDec_Construct(&state);
  }
  // Frees the probabilities alone: the dictionary is the output vector's memory.
  ~Decoder() { LzmaDec_FreeProbs(&state, &allocator); }
};

// Even properties give 2 and odd ones 3, shifted: 0 is 2 << 11 = 4096, 1 is 3 << 11 = 6144. 40
// would be 2 << 31, one more than 32 bits hold, hence its own case.
auto lzma2DictionarySize(uint8_t property) -> uint32_t {
  if(property == 40) return 0xffffffff;
  return (2u | (property & 1)) << (property / 2 + 11);
}

}

// Input beyond `need` is ignored; input that is too short leaves the output as it was.
auto decodeCopy(const uint8_t* input, uint64_t inputSize, uint64_t need, std::vector<uint8_t>& output) -> std::string {
  if(inputSize < need) return "truncated stored data";
  output.assign(input, input + need);
  return {};
}

auto decodeLzma(const uint8_t* input, uint64_t inputSize, const std::string& properties, uint64_t need, std::vector<uint8_t>& output) -> std::string {
  if(properties.size() != LZMA_PROPS_SIZE) return "damaged LZMA properties";
  output.clear();
  if(need == 0) return {};
  Decoder decoder;
  if(LzmaDec_AllocateProbs(&decoder.state, (const Byte*)properties.data(), LZMA_PROPS_SIZE, &allocator) != SZ_OK) return "unsupported LZMA properties";
  output.clear();
  Output out{output, need, decoder.state};
  decoder.state.dic = nullptr;
  decoder.state.dicBufSize = 0;
  LzmaDec_Init(&decoder.state);
  out.room(1);
  uint64_t position = 0;
  ELzmaStatus status;
  if(run(decoder.state, out, input, position, inputSize, need, LZMA_FINISH_ANY, status) != SZ_OK) return "damaged LZMA data";
  // run also succeeds at an end mark or when the input runs out, so only the position tells
  // whether all bytes came.
  if(decoder.state.dicPos < need) return "truncated LZMA data";
  output.resize(need);
  return {};
}

// The two flags keep the order of chunks: the first must reset the dictionary, and the first
// compressed one must bring properties.
auto decodeLzma2(const uint8_t* input, uint64_t inputSize, const std::string& properties, uint64_t need, std::vector<uint8_t>& output) -> std::string {
  if(properties.size() != 1 || uint8_t(properties[0]) > 40) return "damaged LZMA2 properties";
  uint32_t dictionary = lzma2DictionarySize(uint8_t(properties[0]));
  output.clear();
  if(need == 0) return {};
  Decoder decoder;
  decoder.state.prop.dicSize = dictionary;
  Output out{output, need, decoder.state};
  decoder.state.dic = nullptr;
  decoder.state.dicBufSize = 0;
  decoder.state.dicPos = 0;
  bool needDictionaryReset = true, needProperties = true;
  uint64_t position = 0;
  while(decoder.state.dicPos < need) {
    if(position >= inputSize) return "truncated LZMA2 data";
    uint8_t control = input[position++];
    // The end mark; if it comes too early, the check after the loop reports it.
    if(control == 0x00) break;
    if(control == 0x01 || control >= 0xe0) {
      needDictionaryReset = false;
      LzmaDec_InitDicAndState(&decoder.state, True, False);
    } else if(needDictionaryReset) {
      return "damaged LZMA2 data";
    }
    if(control < 0x80) {
      if(control > 0x02) return "damaged LZMA2 data";
      if(inputSize - position < 2) return "truncated LZMA2 data";
      // Sizes are stored less one, high byte first: 00 FF means 256 bytes.
      uint64_t size = (uint64_t(input[position]) << 8 | input[position + 1]) + 1;
      position += 2;
      if(inputSize - position < size) return "truncated LZMA2 data";
      uint64_t take = need - decoder.state.dicPos < size ? need - decoder.state.dicPos : size;
      out.room(decoder.state.dicPos + take);
      std::memcpy(output.data() + decoder.state.dicPos, input + position, take);
      position += size;
      // The stored bytes move the decoder on as decoded ones would: the
      // position picks the literal and length contexts of what follows.
      if(decoder.state.checkDicSize == 0 && decoder.state.prop.dicSize - decoder.state.processedPos <= size) {
        // From here on the decoder checks match distances against the dictionary size, no longer
        // against the count of bytes so far.
        decoder.state.checkDicSize = decoder.state.prop.dicSize;
      }
      decoder.state.processedPos += uint32_t(size);
      decoder.state.dicPos += take;
      continue;
    }
    if(inputSize - position < 4) return "truncated LZMA2 data";
    // The control byte's low five bits are the top of a 21-bit size: E1 00 00 gives 0x10000 + 1 =
    // 65537.
    uint64_t unpacked = (uint64_t(control & 0x1f) << 16 | uint64_t(input[position]) << 8 | input[position + 1]) + 1;
    uint64_t packed = (uint64_t(input[position + 2]) << 8 | input[position + 3]) + 1;
    position += 4;
    // 0 keeps everything, 1 resets the state, 2 also brings new properties, and 3 resets the
    // dictionary too, which was done above for control bytes from E0 up.
    uint32_t mode = (control >> 5) & 3;
    if(mode >= 2) {
      if(position >= inputSize) return "truncated LZMA2 data";
      uint8_t lclppb = input[position++];
      if(lclppb >= 9 * 5 * 5) return "damaged LZMA2 data";
      // One byte packs three values: 93 gives lc = 93 % 9 = 3 and lp = 10 % 5 = 0.
      uint32_t lc = lclppb % 9, lp = (lclppb / 9) % 5;
      if(lc + lp > 4) return "damaged LZMA2 data";
      Byte props[LZMA_PROPS_SIZE] = {lclppb, Byte(dictionary), Byte(dictionary >> 8), Byte(dictionary >> 16), Byte(dictionary >> 24)};
      if(LzmaDec_AllocateProbs(&decoder.state, props, LZMA_PROPS_SIZE, &allocator) != SZ_OK) return "damaged LZMA2 data";
      out.room(1);
      needProperties = false;
    } else if(needProperties) {
      return "damaged LZMA2 data";
    }
    LzmaDec_InitDicAndState(&decoder.state, False, mode > 0);
    if(inputSize - position < packed) return "truncated LZMA2 data";
    uint64_t chunkEnd = position + packed;
    uint64_t target = decoder.state.dicPos + unpacked;
    // A chunk that runs past `need` is decoded only in part, so it can be held neither to a clean
    // finish nor to its packed size.
    bool whole = target <= need;
    uint64_t limit = whole ? target : need;
    ELzmaStatus status;
    if(run(decoder.state, out, input, position, chunkEnd, limit, whole ? LZMA_FINISH_END : LZMA_FINISH_ANY, status) != SZ_OK) return "damaged LZMA2 data";
    if(decoder.state.dicPos < limit) return "damaged LZMA2 data";
    // A whole chunk must use exactly its packed bytes.
    if(whole && position != chunkEnd) return "damaged LZMA2 data";
    position = chunkEnd;
  }
  if(decoder.state.dicPos < need) return "truncated LZMA2 data";
  output.resize(need);
  return {};
}

}
