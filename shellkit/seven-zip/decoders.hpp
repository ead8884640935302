#pragma once

// The coders a 7z folder may use: Copy, LZMA and LZMA2 (over the LZMA SDK's
// decoder), and the BCJ x86 and Delta filters. Each stream decoder reads at
// most its input and stops once `need` bytes are out; the output grows only
// as data is really decoded, so a hostile size or dictionary costs nothing.

#include <cstdint>
#include <string>
#include <vector>

namespace shellkit::sevenzip {

// Each returns the empty text on success, else the reason.
auto decodeCopy(const uint8_t* input, uint64_t inputSize, uint64_t need, std::vector<uint8_t>& output) -> std::string;
auto decodeLzma(const uint8_t* input, uint64_t inputSize, const std::string& properties, uint64_t need, std::vector<uint8_t>& output) -> std::string;
auto decodeLzma2(const uint8_t* input, uint64_t inputSize, const std::string& properties, uint64_t need, std::vector<uint8_t>& output) -> std::string;

// In place. A prefix of a stream converts exactly as the whole stream up to
// its last four bytes, which the x86 filter leaves as they are.
auto decodeBcjX86(std::vector<uint8_t>& data, uint32_t startAddress) -> void;
// distance: 1 to 256.
auto decodeDelta(std::vector<uint8_t>& data, uint32_t distance) -> void;

}
