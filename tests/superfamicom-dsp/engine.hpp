#pragma once

// A sound engine on its own 64 KiB memory, with helpers to lay out BRR
// samples and a sample directory and to run whole samples or single steps.
// The layout helpers take any memory and any register writer, so that they
// serve the console's DSP object as well.

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <superfamicom/dsp/core.hpp>
#include <superfamicom/dsp/voice-steps.hpp>
#include <superfamicom/system/configuration.hpp>

namespace dsptest {

using SuperFamicom::DSPCore;
using Reg = DSPCore::Register;
using VReg = DSPCore::Register::Voice;
using Mode = DSPCore::EnvelopeMode;

// Sample directory at page 0x02; samples from 0x1000.
constexpr uint8_t DirectoryPage = 0x02;

using Blocks = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;

// BRR blocks at address: each a header and 8 data bytes.
inline auto putBlocks(uint8_t* ram, uint16_t address, const Blocks& blocks) -> void {
  for(auto& [header, data] : blocks) {
    ram[address] = header;
    for(uint32_t i = 0; i < 8; i++) ram[uint16_t(address + 1 + i)] = i < data.size() ? data[i] : 0;
    address = uint16_t(address + 9);
  }
}

inline auto putDirectory(uint8_t* ram, uint8_t source, uint16_t start, uint16_t loop) -> void {
  uint16_t entry = uint16_t(DirectoryPage * 256 + source * 4);
  ram[entry + 0] = uint8_t(start);
  ram[entry + 1] = uint8_t(start >> 8);
  ram[entry + 2] = uint8_t(loop);
  ram[entry + 3] = uint8_t(loop >> 8);
}

// A voice at full volume, GAIN direct 0x7f (envelope 0x7f0) unless given;
// write takes (address, data).
template<typename Writer>
auto setupVoice(Writer write, uint32_t n, uint8_t source, uint16_t pitch, uint8_t adsr1 = 0x00, uint8_t adsr2 = 0x00, uint8_t gain = 0x7f) -> void {
  auto voiceWrite = [&](uint8_t reg, uint8_t data) { write(uint8_t(n << 4 | reg), data); };
  voiceWrite(VReg::VOLL, 0x7f);
  voiceWrite(VReg::VOLR, 0x7f);
  voiceWrite(VReg::PITCHL, uint8_t(pitch));
  voiceWrite(VReg::PITCHH, uint8_t(pitch >> 8));
  voiceWrite(VReg::SRCN, source);
  voiceWrite(VReg::ADSR1, adsr1);
  voiceWrite(VReg::ADSR2, adsr2);
  voiceWrite(VReg::GAIN, gain);
}

// A busy scene: eight voices with different pitches, an ADSR voice, noise,
// pitch modulation and a running echo with feedback, all keyed on.
template<typename Writer>
auto busyScene(uint8_t* ram, Writer write) -> void {
  putBlocks(ram, 0x1000, {{0xb0, {0x17, 0x2f, 0x3e, 0x4d, 0x5c, 0x6b, 0x7a, 0x89}},
                          {0xa7, {0x98, 0xa7, 0xb6, 0xc5, 0xd4, 0xe3, 0xf2, 0x01}},
                          {0x9b, {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0}}});
  putDirectory(ram, 0, 0x1000, 0x1009);
  putDirectory(ram, 1, 0x1009, 0x1012);
  write(Reg::DIR, DirectoryPage);
  for(uint32_t v = 0; v < 8; v++) setupVoice(write, v, uint8_t(v & 1), uint16_t(0x0400 + v * 0x0321), 0x00, 0x00, uint8_t(0x40 + v * 4));
  setupVoice(write, 3, 0, 0x1100, 0xfa, 0x51);
  write(Reg::MVOLL, 0x50);
  write(Reg::MVOLR, 0xb0);
  write(Reg::EVOLL, 0x30);
  write(Reg::EVOLR, 0x30);
  write(Reg::EFB, 0x48);
  write(Reg::EON, 0xf5);
  write(Reg::NON, 0x40);
  write(Reg::PMON, 0x04);
  write(Reg::ESA, 0x80);
  write(Reg::EDL, 0x02);
  for(uint32_t t = 0; t < 8; t++) write(uint8_t(Reg::FIR + t * 0x10), uint8_t(t ? 0xfd - t * 3 : 0x7f));
  write(Reg::FLG, 0x0e);  // echo writes on, noise rate 14
  write(Reg::KON, 0xff);
}

struct Engine {
  std::unique_ptr<uint8_t[]> ram{new uint8_t[65536]()};
  std::unique_ptr<DSPCore> core{new DSPCore};
  int16_t pair[2] = {};

  Engine() {
    core->init(ram.get(), ram.get());
    core->write(Reg::FLG, 0x20);  // running, unmuted, echo writes off
    core->write(Reg::DIR, DirectoryPage);
  }

  auto write(uint8_t address, uint8_t data) -> void { core->write(address, data); }
  auto writer() { return [this](uint8_t address, uint8_t data) { write(address, data); }; }
  auto voiceWrite(uint32_t voice, uint8_t reg, uint8_t data) -> void { core->write(uint8_t(voice << 4 | reg), data); }
  auto voice(uint32_t n) -> DSPCore::Voice& { return core->voices[n]; }

  auto putBlocks(uint16_t address, const Blocks& blocks) -> void { dsptest::putBlocks(ram.get(), address, blocks); }
  auto putDirectory(uint8_t source, uint16_t start, uint16_t loop) -> void { dsptest::putDirectory(ram.get(), source, start, loop); }
  auto setupVoice(uint32_t n, uint8_t source, uint16_t pitch, uint8_t adsr1 = 0x00, uint8_t adsr2 = 0x00, uint8_t gain = 0x7f) -> void {
    dsptest::setupVoice(writer(), n, source, pitch, adsr1, adsr2, gain);
  }
  auto busyScene() -> void { dsptest::busyScene(ram.get(), writer()); }

  // Runs whole samples from the current step; returns the last pair.
  auto sample() -> std::pair<int16_t, int16_t> {
    core->setOutput(pair, 2);
    core->run(32);
    return {pair[0], pair[1]};
  }
  auto samples(uint32_t count) -> std::vector<std::pair<int16_t, int16_t>> {
    std::vector<std::pair<int16_t, int16_t>> result;
    for(uint32_t i = 0; i < count; i++) result.push_back(sample());
    return result;
  }
  auto steps(int32_t count) -> void {
    core->setOutput(pair, 2);
    core->run(count);
  }

  auto stateBlock() -> std::vector<uint8_t> {
    std::vector<uint8_t> block(DSPCore::StateBlockSize);
    core->transferState(block.data(), DSPCore::writeStateBytes);
    return block;
  }
  auto loadBlock(std::vector<uint8_t> block) -> void {
    block.resize(DSPCore::StateBlockSize);
    core->transferState(block.data(), DSPCore::readStateBytes);
  }
};

// Sets a core option for the life of a test.
struct OptionScope {
  bool& option;
  bool saved;
  OptionScope(bool& option, bool value) : option(option), saved(option) { option = value; }
  ~OptionScope() { option = saved; }
};

inline auto options() -> SuperFamicom::Configuration::Hacks::DSP& { return SuperFamicom::configuration.hacks.dsp; }

}
