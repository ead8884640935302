// Raw DEFLATE into a bounded buffer; the reported lengths stay inside the
// buffers given.

#include "../target.hpp"

#include <cstdlib>
#include <vector>

#include <molv/decode/inflate.hpp>

TARQUIL_FUZZ_TARGET("inflate") {
  std::vector<uint8_t> target(1 << 18);
  uint32_t targetLength = uint32_t(target.size());
  uint32_t sourceLength = uint32_t(size);
  int result = molv::Decode::inflate(target.data(), targetLength, data, sourceLength);
  if(result <= 0 && (targetLength > target.size() || sourceLength > size)) abort();

  // Measuring only must agree with decoding where both finish.
  uint32_t measured = 0, measuredSource = uint32_t(size);
  int measuring = molv::Decode::inflate(nullptr, measured, data, measuredSource);
  if(result == 0 && measuring == 0 && measured != targetLength) abort();
}
