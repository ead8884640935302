#pragma once

// SuperFamicom::RVX1: a streaming chip beside the game's files. Its data
// port reads "rvx1/data.rom" byte by byte from a position the game sets;
// its player streams numbered tracks "rvx1/track-<N>.pcm" (44.1 kHz,
// 16-bit stereo after an 8-byte header of "RVX1" and a loop point) with
// volume, repeat and resume. One sample frame per step of its thread.

#include <cstdint>

#include <emulator/stream.hpp>
#include <molv/serializer.hpp>
#include <molv/shared-pointer.hpp>
#include <molv/vfs/file.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct RVX1 : Thread {
  static constexpr uint32_t Frequency = 44'100;
  static constexpr uint32_t NoTrack = 0xffff'ffff;

  static auto threadEntry() -> void;
  auto main() -> void;

  // Registers 0-7 at 2000-2007.
  auto readIO(uint32_t address, uint8_t data) -> uint8_t;
  auto writeIO(uint32_t address, uint8_t data) -> void;

  auto openData() -> void;
  auto openTrack() -> void;

  auto power() -> void;
  auto unload() -> void;
  auto serialize(molv::serializer& s) -> void;

  molv::shared_pointer<Emulator::Stream> stream;
  molv::shared_pointer<molv::vfs::file> dataFile;
  molv::shared_pointer<molv::vfs::file> audioFile;
  uint32_t seekOffset = 0;
  uint32_t readOffset = 0;
  uint32_t playOffset = 0;
  uint32_t loopOffset = 0;
  uint16_t track = 0;
  uint8_t volume = 0;
  uint32_t resumeTrack = NoTrack;
  uint32_t resumeOffset = 0;
  bool trackMissing = false, playing = false, repeating = false, audioBusy = false, dataBusy = false;

private:
  // What the open files hold, so that the per-sample path asks them nothing
  // but their bytes, and a state load of the same track only seeks.
  uint64_t dataSize = 0;
  uint64_t trackSize = 0;
  uint32_t trackLoop = 0;   // the loop point of the open track, in frames
  uint32_t openedTrack = 0; // the number of the open track file
  auto setLoopOffset() -> void;
};

extern RVX1 rvx1;

}
