// Decoding a folder: its coders must form one chain from one packed stream
// to one unbound output; each stage decodes only as much as the next needs.

#include <shellkit/seven-zip/archive.hpp>

#include <algorithm>

#include <shellkit/seven-zip/decoders.hpp>

namespace shellkit::sevenzip {

namespace {

enum class Method { Copy, Lzma, Lzma2, BcjX86, Delta, Unsupported };

// Ids are raw bytes and must match in full; whatever is not listed becomes Unsupported, which
// decodeFolder refuses before it touches packed data.
auto methodOf(const std::string& id) -> Method {
  // Built by length because a literal holding only a zero byte would compare as an empty string.
  if(id == std::string(1, '\x00')) return Method::Copy;
  if(id == "\x03\x01\x01") return Method::Lzma;
  if(id == "\x21") return Method::Lzma2;
  if(id == "\x03\x03\x01\x03") return Method::BcjX86;
  if(id == "\x03") return Method::Delta;
  return Method::Unsupported;
}

}

auto methodName(const std::string& id) -> std::string {
  static const std::pair<const char*, const char*> names[] = {
    {"\x03\x03\x01\x1b", "BCJ2"}, {"\x03\x04\x01", "PPMd"}, {"\x04\x01\x08", "Deflate"}, {"\x04\x01\x09", "Deflate64"},
    {"\x04\x02\x02", "BZip2"}, {"\x03\x03\x02\x05", "PPC"}, {"\x03\x03\x04\x01", "IA64"}, {"\x03\x03\x05\x01", "ARM"},
    {"\x03\x03\x07\x01", "ARMT"}, {"\x03\x03\x08\x05", "SPARC"}, {"\x0a", "ARM64"}, {"\x06\xf1\x07\x01", "AES"},
    {"\x21", "LZMA2"}, {"\x03\x01\x01", "LZMA"}, {"\x03\x03\x01\x03", "BCJ"}, {"\x03", "Delta"},
  };
  if(id == std::string(1, '\x00')) return "Copy";
  for(auto& [key, name] : names) {
    if(id == key) return name;
  }
  // An id without a name is shown as hex, two digits a byte: the bytes 04 02 give "0402".
  static const char hex[] = "0123456789ABCDEF";
  std::string text;
  for(uint8_t byte : id) text += hex[byte >> 4], text += hex[byte & 15];
  return text;
}

// Works in four steps: check the coders, order them from final output back to packed data, work
// out how many bytes each must produce, then run them in the opposite order. Output is filled only
// on success and stays empty on an error.
auto Archive::decodeFolder(const Streams& streams, uint64_t index, uint64_t need, std::vector<uint8_t>& output) const -> std::string {
  output.clear();
  if(index >= streams.folders.size()) return "damaged archive header";
  auto& folder = streams.folders[index];
  for(auto& coder : folder.coders) {
    // Tested before the general check so that encryption gets its own message.
    if(coder.method == "\x06\xf1\x07\x01") return "encrypted archives are not supported";
    if(methodOf(coder.method) == Method::Unsupported || coder.inStreams != 1 || coder.outStreams != 1) {
      return "unsupported compression method " + methodName(coder.method);
    }
  }
  // With single-stream coders, coder n has input n and output n.
  if(folder.packedStreams.size() != 1) return "unsupported coder arrangement";
  uint64_t coders = folder.coders.size();
  std::vector<uint64_t> chain;  // outermost first
  std::vector<bool> seen(coders, false);
  // The coder whose output no other coder reads produces the folder's result. If there is none,
  // current ends at the coder count and the loop below rejects it.
  uint64_t current = 0;
  while(current < coders && std::find(folder.bindOut.begin(), folder.bindOut.end(), current) != folder.bindOut.end()) current++;
  while(true) {
    // A coder met twice would mean a cycle and an endless walk.
    if(current >= coders || seen[current]) return "unsupported coder arrangement";
    seen[current] = true;
    chain.push_back(current);
    if(current == folder.packedStreams[0]) break;
    auto bound = std::find(folder.bindIn.begin(), folder.bindIn.end(), current);
    if(bound == folder.bindIn.end()) return "unsupported coder arrangement";
    // Steps to the coder that feeds this one. With a filter as coder 0, LZMA as coder 1, the pair
    // 0 <- 1 and packed stream 1, the chain becomes 0, 1.
    current = folder.bindOut[bound - folder.bindIn.begin()];
  }
  // Coders the walk did not reach are not part of the single chain.
  if(chain.size() != coders) return "unsupported coder arrangement";

  // How much of each coder's output the stage after it needs.
  std::vector<uint64_t> needs(coders, 0);
  if(need > folder.unpackSizes[chain[0]]) return "damaged archive header";
  needs[chain[0]] = need;
  // Copy and Delta map bytes one to one. The x86 filter rewrites four-byte operands, so one that
  // crosses the cut needs up to 4 bytes more: 1000 wanted means 1004 from its source, capped at
  // the source's size. Other methods cannot tell how much input they will use and ask for all of
  // it.
  for(uint64_t n = 0; n + 1 < chain.size(); n++) {
    uint64_t coder = chain[n], source = chain[n + 1], size = folder.unpackSizes[source];
    uint64_t wanted = size;
    switch(methodOf(folder.coders[coder].method)) {
    case Method::Copy: case Method::Delta: wanted = needs[coder]; break;
    case Method::BcjX86: wanted = needs[coder] + 4; break;
    default: break;
    }
    needs[source] = wanted < size ? wanted : size;
  }

  // The packed stream, checked against the file.
  uint64_t pack = folder.firstPackStream;
  if(pack >= streams.packSizes.size()) return "damaged archive header";
  // Packed data is located relative to the end of the 32-byte signature header. Archive::open has
  // refused shorter files, so the subtraction below cannot wrap.
  uint64_t position = 32;
  if(streams.packPosition > _size - position) return "truncated archive";
  position += streams.packPosition;
  // Packed streams lie back to back, so the sizes before this one add up to its start. Comparing
  // with what remains avoids an overflowing sum.
  for(uint64_t n = 0; n < pack; n++) {
    if(streams.packSizes[n] > _size - position) return "truncated archive";
    position += streams.packSizes[n];
  }
  uint64_t packSize = streams.packSizes[pack];
  if(packSize > _size - position) return "truncated archive";

  std::vector<uint8_t> data, next;
  // Innermost first: that stage reads straight from the archive, the later ones read what the
  // stage before left in data.
  for(uint64_t n = chain.size(); n-- > 0;) {
    uint64_t coder = chain[n];
    auto& properties = folder.coders[coder].properties;
    bool innermost = n + 1 == chain.size();
    const uint8_t* input = innermost ? _data + position : data.data();
    uint64_t inputSize = innermost ? packSize : data.size();
    uint64_t wanted = needs[coder];
    std::string error;
    switch(methodOf(folder.coders[coder].method)) {
    case Method::Copy: error = decodeCopy(input, inputSize, wanted, next); break;
    case Method::Lzma: error = decodeLzma(input, inputSize, properties, wanted, next); break;
    case Method::Lzma2: error = decodeLzma2(input, inputSize, properties, wanted, next); break;
    case Method::BcjX86:
    case Method::Delta: {
      bool bcj = methodOf(folder.coders[coder].method) == Method::BcjX86;
      // Filters work in place, so archive bytes are copied first, and no more than needed; a
      // previous stage's buffer is simply taken over.
      if(innermost) {
        uint64_t take = bcj ? wanted + 4 : wanted;
        next.assign(input, input + (take < inputSize ? take : inputSize));
      } else {
        next = std::move(data);
      }
      if(!bcj) {
        if(properties.size() != 1) { error = "damaged Delta properties"; break; }
        // The stored byte is the distance less one: 0 means 1, 255 means 256.
        decodeDelta(next, uint8_t(properties[0]) + 1);
      } else {
        // An optional start address of the code, little-endian.
        if(properties.size() != 0 && properties.size() != 4) { error = "damaged BCJ properties"; break; }
        uint32_t start = 0;
        for(size_t k = properties.size(); k-- > 0;) start = start << 8 | uint8_t(properties[k]);
        decodeBcjX86(next, start);
      }
      // Also cuts off the extra bytes that were only there for the x86 filter to look ahead.
      if(next.size() < wanted) error = "truncated filter data";
      else next.resize(wanted);
      break;
    }
    default: error = "unsupported compression method"; break;
    }
    if(!error.empty()) return error;
    data = std::move(next);
    next.clear();
  }
  output = std::move(data);
  return {};
}

}
