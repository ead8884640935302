/*
 * Each pass of the thread emits one stereo frame, silence when nothing plays, and moves the clock
 * on. Register accesses bring the thread up to date first, then change the positions and flags
 * that main() works from. playOffset and the audio file's own position must move together, because
 * main() reads in sequence and seeks just at a loop or the end.
 */
#include <superfamicom/coprocessor/rvx1/rvx1.hpp>

#include <emulator/audio.hpp>
#include <emulator/platform.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

RVX1 rvx1;

auto RVX1::threadEntry() -> void {
  for(;;) {
    scheduler.synchronize();
    rvx1.main();
  }
}

auto RVX1::main() -> void {
  double left = 0.0, right = 0.0;
  if(playing) {
    if(!audioFile) {
      playing = false;
    } else if(playOffset < trackSize) {
      playOffset += 4;
      // The bytes are read even when muted, so that the file keeps pace with playOffset. Separate
      // declarators run in order, which fixes which byte is which.
      uint8_t b0 = audioFile->read(), b1 = audioFile->read(), b2 = audioFile->read(), b3 = audioFile->read();
      if(!dsp.mute()) {
        // Bytes 00 40 make 0x4000, or 0.5 of full scale; volume 255 leaves that as it is and 51
        // brings it to 0.1.
        left = int16_t(b0 | b1 << 8) / 32768.0 * volume / 255.0;
        right = int16_t(b2 | b3 << 8) / 32768.0 * volume / 255.0;
      }
    } else if(repeating) {
      playOffset = loopOffset;
      audioFile->seek(playOffset);
    } else {
      playing = false;
      // Offset 8 is the first frame, just behind the header.
      playOffset = 8;
      audioFile->seek(playOffset);
    }
  }
  // Run-ahead passes still advance the track and the clock, but their sound is not written.
  if(!system.runAhead) {
    double frame[2] = {double(float(left)), double(float(right))};
    stream->write(frame);
  }
  clock += int64_t(scheduler.reference->frequency);
  if(clock >= 0) Scheduler::resumeCPU();
}

auto RVX1::readIO(uint32_t address, uint8_t) -> uint8_t {
  cpu.synchronizeCoprocessors();
  switch(address & 7) {
  case 0:
    // A present track that plays without repeat reads as 0x12.
    return uint8_t(dataBusy << 7 | audioBusy << 6 | repeating << 5 | playing << 4 | trackMissing << 3 | 0x02);
  case 1:
    // Past the end, or without a file, the port gives 0 and the position stays.
    if(dataBusy || !dataFile || readOffset >= dataSize) return 0;
    readOffset++;
    return dataFile->read();
  }
  static constexpr char name[] = "S-RVX1";
  // Registers 2 to 7 spell the name: 2 gives 'S', 7 gives '1'.
  return uint8_t(name[(address & 7) - 2]);
}

auto RVX1::writeIO(uint32_t address, uint8_t data) -> void {
  cpu.synchronizeCoprocessors();
  switch(address & 7) {
  case 0: seekOffset = (seekOffset & 0xffffff00) | data; break;
  case 1: seekOffset = (seekOffset & 0xffff00ff) | data << 8; break;
  case 2: seekOffset = (seekOffset & 0xff00ffff) | data << 16; break;
  case 3:
    seekOffset = (seekOffset & 0x00ffffff) | uint32_t(data) << 24;
    // The first three bytes just collect in seekOffset; the top byte commits the position, so it
    // is written last.
    readOffset = seekOffset;
    if(dataFile) dataFile->seek(readOffset);
    break;
  case 4: track = uint16_t((track & 0xff00) | data); break;
  case 5:
    track = uint16_t(data << 8 | (track & 0xff));
    playOffset = 8;
    playing = repeating = false;
    // A remembered position serves once. NoTrack is wider than 16 bits, so no track number can
    // match it.
    if(track == resumeTrack) {
      playOffset = resumeOffset;
      resumeTrack = NoTrack;
      resumeOffset = 0;
    }
    // Needs playOffset settled, as it seeks the new file there.
    openTrack();
    break;
  case 6: volume = data; break;
  case 7:
    if(audioBusy || trackMissing) break;
    playing = data & 1;
    repeating = data & 2;
    // Stopping with bit 2 set (data 4) remembers the place; 5 plays and remembers nothing.
    if((data & 4) && !(data & 1)) {
      resumeTrack = track;
      resumeOffset = playOffset;
    }
    break;
  }
}

auto RVX1::openData() -> void {
  dataFile.reset();
  dataSize = 0;
  dataFile = Emulator::platform->open(Emulator::Medium::SuperFamicom, "rvx1/data.rom", molv::vfs::file::mode::read, false);
  if(!dataFile) return;
  dataSize = uint64_t(dataFile->size());
  dataFile->seek(readOffset);
}

auto RVX1::setLoopOffset() -> void {
  // A loop point of 100 frames lies at byte 408. One beyond the file's end falls back to the first
  // frame.
  loopOffset = 8 + 4 * trackLoop;
  if(loopOffset > trackSize) loopOffset = 8;
}

auto RVX1::openTrack() -> void {
  audioFile.reset();
  trackSize = 0;
  // Digits only: the name always stays inside the game's own folder.
  auto file = Emulator::platform->open(Emulator::Medium::SuperFamicom, molv::string{"rvx1/track-", uint32_t(track), ".pcm"},
                                       molv::vfs::file::mode::read, false);
  // A shorter file cannot hold the header and counts as missing, as does one with the wrong mark.
  if(file && file->size() >= 8) {
    uint8_t mark[4];
    for(auto& byte : mark) byte = file->read();
    if(mark[0] == 'R' && mark[1] == 'V' && mark[2] == 'X' && mark[3] == '1') {
      trackLoop = 0;
      for(uint32_t k = 0; k < 4; k++) trackLoop |= uint32_t(file->read()) << k * 8;
      trackSize = uint64_t(file->size());
      // Compares with trackSize, so that must be set first.
      setLoopOffset();
      trackMissing = false;
      file->seek(playOffset);
      audioFile = file;
      openedTrack = track;
      return;
    }
  }
  trackMissing = true;
}

auto RVX1::power() -> void {
  create(RVX1::threadEntry, Frequency);
  stream = Emulator::audio.createStream(2, Frequency);
  volume = 0;
  trackMissing = playing = repeating = audioBusy = dataBusy = false;
  track = 0;
  resumeTrack = NoTrack;
  resumeOffset = 0;
  // Cleared before the two opens below, which seek to readOffset and playOffset.
  seekOffset = readOffset = playOffset = loopOffset = 0;
  openData();
  openTrack();
}

auto RVX1::unload() -> void {
  dataFile.reset();
  audioFile.reset();
  dataSize = trackSize = 0;
}

auto RVX1::serialize(molv::serializer& s) -> void {
  Thread::serialize(s);
  s.integer(seekOffset).integer(readOffset).integer(playOffset).integer(loopOffset);
  s.integer(track).integer(volume);
  s.integer(resumeTrack).integer(resumeOffset);
  s.boolean(trackMissing).boolean(playing).boolean(repeating).boolean(audioBusy).boolean(dataBusy);
  // Saving (run-ahead and rewind do it every frame) leaves the files alone;
  // a load puts them where the state stood. The same track only seeks.
  if(s.mode() != molv::serializer::Load) return;
  if(dataFile) dataFile->seek(readOffset);
  else openData();
  if(audioFile && openedTrack == track) {
    // The loop point and the missing flag follow the file that is open here, replacing the values
    // from the state.
    setLoopOffset();
    trackMissing = false;
    audioFile->seek(playOffset);
  } else {
    openTrack();
  }
}

}
