#pragma once

// SuperFamicom::SMP: the console's sound CPU, the SPC700 core wrapped in the
// APU's wait states, its three timers, the I/O page at $00F0-$00FF, the four
// communication ports to the S-CPU and the 64-byte boot ROM at $FFC0-$FFFF.
// It runs as one cooperative thread, usually far ahead of the S-CPU, and
// drives the S-DSP from inside its memory cycles. The APU RAM itself belongs
// to the S-DSP (dsp.apuRAM).

#include <cstdint>

#include <molv/serializer.hpp>
#include <molv/unsigned.hpp>
#include <processor/spc700/spc700.hpp>
#include <superfamicom/scheduler/thread.hpp>

namespace SuperFamicom {

struct SMP : Processor::SPC700, Thread {
  // One hardware timer. Stage is the divider's wrap (128 or 16 steps).
  template<uint32_t Stage> struct Timer {
    uint8_t divider = 0;
    uint8_t toggle = 0;          // 0 or 1: flips at every divider wrap
    uint8_t count = 0;           // falling edges, compared with target
    molv::Unsigned<4> output;    // read (and cleared) at $FD-$FF
    bool line = false;           // last level, for edge detection
    bool enable = false;         // CONTROL bit n
    uint8_t target = 0;          // $FA-$FC; 0 is 256

    // running: TEST's timers enable and not its timers disable. Any number
    // of clocks, as one wrap after another (the divider is below Stage).
    auto step(uint32_t clocks, bool running) -> void {
      uint32_t total = divider + clocks;
      divider = uint8_t(total % Stage);
      uint32_t wraps = total / Stage;
      if(!wraps) return;
      if(!enable) {
        // No count: only the last wrap's level stays.
        toggle ^= wraps & 1;
        line = toggle && running;
        return;
      }
      while(wraps--) {
        toggle ^= 1;
        edge(running);
      }
    }
    auto edge(bool running) -> void {
      bool level = toggle && running;
      if(line && !level && enable && ++count == target) {
        count = 0;
        output = output + 1;
      }
      line = level;
    }
    auto clear() -> void { count = 0; output = 0; }
    auto serialize(molv::serializer& s) -> void;
  };

  // Beyond this lead over the S-CPU (about 10 ms) the SMP lets it run even
  // when the two programs are not talking.
  static constexpr int64_t MaximumLead = 442'368'000'000;
  static constexpr uint32_t StateSize = 75;

  // Processor interface.
  auto idle() -> void override;
  auto read(uint16_t address) -> uint8_t override;
  auto write(uint16_t address, uint8_t data) -> void override;
  auto synchronizing() -> bool override;
  // The memory byte without time or side effects; the I/O page reads as 0.
  auto readDisassembler(uint16_t address) -> uint8_t override;

  // Thread.
  static auto threadEntry() -> void;
  auto main() -> void;
  // Hands control to the S-CPU while the SMP is not behind it.
  auto synchronizeCPU() -> void {
    if(clock >= 0) handOverToCPU();
  }
  // Runs the S-DSP until it has caught up with the SMP.
  auto synchronizeDSP() -> void;

  // The S-CPU's side of port n (only bits 0-1 count): the byte the SMP last
  // wrote at $F4 + n, and the byte it reads there next.
  auto portRead(uint32_t port) const -> uint8_t { return outputPorts[port & 3]; }
  auto portWrite(uint32_t port, uint8_t data) -> void { inputPorts[port & 3] = data; }

  // Runs the timer steps summed since the timers were last brought up to
  // date; their fields are current only after it.
  auto updateTimers() -> void;

  // Reads "ipl.rom" from the system folder; false when it is missing or
  // holds fewer than 64 bytes (the boot ROM is then left as it was).
  auto load() -> bool;
  // Power-on and reset alike: the thread restarts at the boot ROM's vector.
  auto power(bool reset) -> void;
  auto serialize(molv::serializer& s) -> void;

  uint8_t bootROM[64] = {};
  uint32_t reserved[2] = {};   // kept in the state only
  uint8_t inputPorts[4] = {};  // written by the S-CPU

  // TEST ($F0).
  molv::Unsigned<1> timersDisable;
  molv::Unsigned<1> ramWritable = 1;
  molv::Unsigned<1> ramDisable;
  molv::Unsigned<1> timersEnable = 1;
  molv::Unsigned<2> ramWaitSelect;
  molv::Unsigned<2> internalWaitSelect;

  molv::Unsigned<1> bootROMEnable = 1;  // CONTROL bit 7
  uint8_t dspAddress = 0;               // DSPADDR
  uint8_t outputPorts[4] = {};          // read by the S-CPU
  uint8_t aux[2] = {};                  // $F8, $F9

  Timer<128> timer0;
  Timer<128> timer1;
  Timer<16> timer2;
  // Timer clocks run since the last updateTimers (no part of the state).
  uint32_t timerClocks = 0;

private:
  auto handOverToCPU() -> void;
  // One memory cycle (or half of one); the S-DSP's catch-up and the lead
  // limit, when due, in settleMemory.
  auto chargeMemory(uint32_t cost, uint32_t clocks) -> bool;
  auto settleMemory() -> void;
  // A read's byte once its cycle is charged; readSettled settles first.
  auto readCharged(uint16_t address) -> uint8_t;
  auto readSettled(uint16_t address) -> uint8_t;
  auto timersRunning() const -> bool { return timersEnable && !timersDisable; }
  auto memorySelect(uint16_t address) const -> uint32_t;
  auto memoryByte(uint16_t address) const -> uint8_t;
  auto readPort(uint16_t address) -> uint8_t;
  auto readIO(uint16_t address) -> uint8_t;
  auto writeIO(uint16_t address, uint8_t data) -> void;
  auto writeTest(uint8_t data) -> void;
  auto writeControl(uint8_t data) -> void;
};

extern SMP smp;

}
