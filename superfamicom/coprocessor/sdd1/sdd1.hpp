#pragma once

// SuperFamicom::SDD1: the S-DD1 between the S-CPU and a game's program ROM.
// It maps the ROM (a fixed 2 MiB window and four switchable 1 MiB banks),
// shadows the DMA channels' source and count registers, and answers a
// watched and armed channel's reads of its source address with the next
// byte of its decompressor. No clock: everything happens inside the accesses.

#include <cstdint>

#include <molv/serializer.hpp>
#include <superfamicom/memory/memory.hpp>

namespace SuperFamicom {

struct SDD1 {
  // The decompression pipeline: code words read most significant bit first
  // from the ROM, Golomb runs per code order, 32 adaptive contexts over the
  // bit planes, and the bytes assembled from the planes.
  struct Decompressor {
    Decompressor();
    auto init(uint32_t offset) -> void;
    auto read() -> uint8_t;
    auto serialize(molv::serializer& s) -> void;

    static auto runLength(uint8_t word) -> uint8_t;

    // Code reader.
    uint32_t offset = 0;
    uint32_t bitsUsed = 0;
    // Bit generators, one per code order.
    struct Generator {
      uint8_t order = 0;
      uint8_t runLeft = 0;
      bool lpsPending = false;
    } generators[8];
    // Probability estimator.
    struct Context {
      uint8_t state = 0;
      uint8_t mps = 0;
    } contexts[32];
    // Context model.
    uint8_t modelPlaneMode = 0, contextMode = 0, bitIndex = 0, plane = 0;
    uint16_t planeHistory[8] = {};
    // Output logic.
    uint8_t outputPlaneMode = 0, mask = 0, byteA = 0, byteB = 0;

    // The chip's bank-mapped ROM reader.
    SDD1* chip = nullptr;

  private:
    auto codeWord(uint32_t length) -> uint8_t;
    auto runCount(Generator& generator) -> void;
    auto generatorBit(Generator& generator, bool& end) -> uint8_t;
    auto estimatorBit(uint32_t context) -> uint8_t;
    auto modelBit() -> uint8_t;
  };

  SDD1();

  auto readIO(uint32_t address, uint8_t data) -> uint8_t;
  auto writeIO(uint32_t address, uint8_t data) -> void;
  auto readDMA(uint32_t address, uint8_t data) -> uint8_t;
  auto writeDMA(uint32_t address, uint8_t data) -> void;
  auto readMCU(uint32_t address, uint8_t data) -> uint8_t;
  auto writeMCU(uint32_t address, uint8_t data) -> void;
  // A byte through the bank registers of banks c0-ff.
  auto readROM(uint32_t offset) -> uint8_t;

  auto power() -> void;
  auto unload() -> void;
  auto serialize(molv::serializer& s) -> void;

  ReadableMemory rom;
  uint8_t watch = 0;     // $4800
  uint8_t armed = 0;     // $4801
  uint8_t banks[4] = {};  // $4804-$4807
  struct Channel {
    uint32_t address = 0;
    uint16_t size = 0;
  } channels[8];
  bool dmaReady = false;
  Decompressor decompressor;

private:
  // The image's byte at an offset; offsets past the image mirror into it.
  auto image(uint32_t offset) -> uint8_t;
};

extern SDD1 sdd1;

}
