// The ICD's life: loading the Game Boy game from its own medium, power,
// the thread step, battery saves and the state.

#include <superfamicom/icd/icd.hpp>

#include <emulator/audio.hpp>
#include <emulator/platform.hpp>
#include <gb/Core/boot_rom.h>
#include <molv/hash/sha256.hpp>
#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/scheduler/scheduler.hpp>
#include <superfamicom/system/configuration.hpp>
#include <superfamicom/system/system.hpp>

namespace SuperFamicom {

// One object serves the whole console. The core's callbacks below are plain functions that receive
// a GB_machine pointer, so they reach the bridge through this global.
ICD icd;

namespace {
  // Game Boy cartridges address at most 8 MiB; their battery data is the RAM
  // and a clock block. Anything larger is not read.
  constexpr uint64_t MaximumROM = 0x80'0000;
  constexpr uint64_t MaximumSave = 0x2'0000 + 48;

  // The limit is checked at full 64-bit width, before the size is narrowed and before the vector
  // grows. A refused file leaves the caller's bytes as they were.
  auto readWhole(molv::vfs::file& file, uint64_t limit, molv::vector<uint8_t>& bytes) -> bool {
    if(file.size() > limit) return false;
    uint32_t size = uint32_t(file.size());
    bytes.resize(size);
    for(uint32_t n = 0; n < size; n++) bytes[n] = file.read();
    return true;
  }

  auto onLineEnd(GB_machine*) -> void { icd.onLineEnd(); }
  auto onFrameStart(GB_machine*) -> void { icd.onFrameStart(); }
  auto onPixel(GB_machine*, uint8_t shade) -> void { icd.onPixel(shade); }
  auto onJoypadWrite(GB_machine*, uint8_t value) -> void { icd.joypadWrite(value & 0x10, value & 0x20); }
  auto onVBlank(GB_machine*) -> void {}

  // The first code that matches wins. A code whose compare value differs is passed over, so a
  // later one for the same address can still apply; without a match the byte goes through
  // unchanged.
  auto onReadMemory(GB_machine*, uint16_t address, uint8_t value) -> uint8_t {
    for(auto& code : icd.cheats) {
      if(code.address == address && (!code.compare || *code.compare == value)) return uint8_t(code.data);
    }
    return value;
  }

  auto onRgbEncode(GB_machine*, uint8_t r, uint8_t g, uint8_t b) -> uint32_t { return r << 16 | g << 8 | b; }

  // Signed 16-bit samples become fractions of full scale: 16384 turns into 0.5. Frames run ahead
  // add no sound, and after unload there is no stream to write to.
  auto onSample(GB_machine*, GB_sample* sample) -> void {
    if(system.runAhead || !icd.stream) return;
    double frame[2] = {sample->left / 32768.0, sample->right / 32768.0};
    icd.stream->write(frame);
  }
}

auto ICD::baseFrequency() const -> uint32_t {
  return oscillatorFrequency ? oscillatorFrequency : uint32_t(system.cpuFrequency);
}

auto ICD::load() -> bool {
  pathID = 0;
  if(GB_has_valid_header(&gameBoy)) GB_release_machine(&gameBoy);
  GB_noise_enable(configuration.hacks.entropy != "None");

  // Without an oscillator of its own the board is the first model.
  bool first = oscillatorFrequency == 0;
  GB_machine_setup(&gameBoy, first ? GB_MODEL_SGB_NO_SFC : GB_MODEL_SGB2_NO_SFC);
  GB_boot_rom_from_bytes(&gameBoy, first ? GB_boot_program_sgb : GB_boot_program_sgb2, 256);
  // 256 ticks are 128 clocks of this thread, since main halves the ticks. The stream's rate is
  // therefore frequency / 128 wherever it is set, and this number has to change together with
  // those places.
  GB_sound_set_clocks_per_sample(&gameBoy, 256);
  GB_sound_set_highpass(&gameBoy, 1);
  GB_on_icd_line_end(&gameBoy, SuperFamicom::onLineEnd);
  GB_on_icd_frame_start(&gameBoy, SuperFamicom::onFrameStart);
  GB_on_icd_pixel(&gameBoy, SuperFamicom::onPixel);
  GB_on_joypad_write(&gameBoy, onJoypadWrite);
  GB_on_memory_read(&gameBoy, onReadMemory);
  GB_on_rgb_encode(&gameBoy, onRgbEncode);
  GB_on_sample(&gameBoy, onSample);
  GB_on_vblank(&gameBoy, onVBlank);
  GB_attach_screen(&gameBoy, screen);

  // Failures from here on go through unload, which releases the core set up above. An empty text
  // fails without a message.
  auto fail = [&](const molv::string& why) {
    if(why.size()) Emulator::platform->notify(why);
    unload();
    return false;
  };

  auto medium = Emulator::platform->load(Emulator::Medium::GameBoy, "Game Boy", "gb", {});
  if(!medium.valid) return fail({});
  pathID = medium.pathID;

  auto manifest = Emulator::platform->open(pathID, "manifest.qel", molv::vfs::file::mode::read, true);
  if(!manifest) return fail({});
  if(manifest->size() > Cartridge::MaximumManifestSize) return fail("The Game Boy manifest is too large");
  cartridge.slotGameBoy = {};
  cartridge.slotGameBoy.load(manifest->readString());

  auto program = Emulator::platform->open(pathID, "program.rom", molv::vfs::file::mode::read, true);
  if(!program) return fail({});
  molv::vector<uint8_t> bytes;
  if(!readWhole(*program, MaximumROM, bytes)) return fail("The Game Boy ROM is larger than any cartridge");
  molv::Hash::SHA256 hash;
  hash.input(bytes);
  cartridge.slotGameBoy.sha256 = hash.digest();
  GB_cartridge_from_bytes(&gameBoy, bytes.data(), bytes.size());

  // The save is opened as optional, so a game without one still loads.
  if(auto saved = Emulator::platform->open(pathID, "save.ram", molv::vfs::file::mode::read, false)) {
    // An oversized file is no battery image of this game: it stays unread.
    if(readWhole(*saved, MaximumSave, bytes)) GB_backup_from_bytes(&gameBoy, bytes.data(), bytes.size());
  }
  return true;
}

auto ICD::save() -> void {
  if(!GB_has_valid_header(&gameBoy)) return;
  size_t size = GB_backup_size(&gameBoy);
  if(!size) return;
  molv::vector<uint8_t> bytes;
  bytes.resize(size);
  GB_backup_to_bytes(&gameBoy, bytes.data(), size);
  cartridge.saveFile(pathID, "save.ram", bytes.data(), uint32_t(size));
}

// The save has to come first: it copies the battery data out of the core, which the next call
// releases.
auto ICD::unload() -> void {
  save();
  GB_release_machine(&gameBoy);
  stream.reset();
  cheats.reset();
}

// The thread starts at divider 5 and a new stream at a 128th of that: a base of 21'477'272 Hz
// gives 4'295'454 and 33'558. A reset keeps the existing stream. writeIO also comes here when bit
// 7 of 6003 rises.
auto ICD::power(bool reset) -> void {
  uint32_t base = baseFrequency();
  create(&ICD::threadEntry, base / 5);
  if(!reset) stream = Emulator::audio.createStream(2, base / 640);

  for(auto& packet : packetQueue) for(auto& byte : packet) byte = 0;
  packetCount = 0;
  playerIndex = 0;
  playerLock = true;
  // Bits are ignored until the Game Boy pulls both lines low, so a packet cannot be picked up in
  // its middle.
  awaitReset = true;
  awaitRelease = false;
  awaitStopBit = false;
  for(auto& byte : packetBuffer) byte = 0;
  packetByteIndex = 0;
  bitShifter = 0;
  bitIndex = 0;
  for(auto& bank : lineBuffer) for(auto& byte : bank) byte = 0xff;
  cpuReadRow = 0;
  cpuReadOffset = 0;
  lcdWriteRow = 0;
  control = 0;
  for(auto& pad : joypad) pad = 0xff;
  for(auto& byte : packetRegister) byte = 0;
  playerMode = 0;
  dotCounter = 0;
  lineCounter = 0;

  GB_power_cycle(&gameBoy);
}

auto ICD::threadEntry() -> void {
  for(;;) {
    scheduler.synchronize();
    icd.main();
  }
}

// Both factors are widened before the product: 128 clocks against a reference of 21'477'272 Hz
// already make 2'749'090'816, more than a signed 32-bit integer holds.
auto ICD::step(uint32_t clocks) -> void {
  clock += int64_t(clocks) * int64_t(scheduler.reference->frequency);
}

// Bit 7 of control lets the Game Boy run one core step; while it is clear, time still passes in
// steps of 128 clocks, so the thread keeps pace with the CPU and the stream keeps being fed.
auto ICD::main() -> void {
  if(control & 0x80) {
    // A STOP spends far more than 255 clocks in one step.
    uint32_t ticks = GB_step_machine(&gameBoy);
    step(ticks / 2);
  } else {
    // Held in reset: silence at the rate the Game Boy would make sound.
    if(!system.runAhead && stream) {
      double frame[2] = {0.0, 0.0};
      stream->write(frame);
    }
    step(128);
  }
  // A negative clock means this thread is still behind and main is simply called again; from zero
  // on the CPU gets its turn.
  if(clock >= 0) Scheduler::resumeCPU();
}

// The same sequence saves and loads, so the order of the fields is the state's format. The rate
// and the packet count pass through locals and reach their members after the last possible
// refusal.
auto ICD::serialize(molv::serializer& s) -> void {
  // The rate follows the divider that the program chose: any of the four.
  uint32_t rate = frequency, base = baseFrequency();
  s.integer(rate);
  if(rate != base / 4 && rate != base / 5 && rate != base / 7 && rate != base / 9) return s.refuse();
  s.integer(clock);

  uint32_t size = uint32_t(GB_state_size(&gameBoy));
  stateBuffer.resize(size);
  // When saving, the core fills the buffer before it is written out; when loading, the buffer is
  // read first and then handed to the core, unless the serializer has already refused.
  if(s.mode() == molv::serializer::Save) GB_state_to_bytes(&gameBoy, stateBuffer.data());
  s.array(stateBuffer.data(), size);
  if(s.mode() == molv::serializer::Load) {
    if(s.refused() || GB_state_from_bytes(&gameBoy, stateBuffer.data(), size) != 0) return s.refuse();
  }

  for(auto& packet : packetQueue) s.array(packet);
  uint8_t count = packetCount;
  s.integer(count);
  // 64 is a full queue and valid; 65 would make readIO shift packets from beyond the array.
  if(count > Packets) return s.refuse();
  s.integer(playerIndex);
  s.boolean(playerLock);
  s.boolean(awaitReset);
  s.boolean(awaitRelease);
  s.boolean(awaitStopBit);
  s.array(packetBuffer);
  s.integer(packetByteIndex);
  s.integer(bitShifter);
  s.integer(bitIndex);

  for(auto& bank : lineBuffer) s.array(bank);
  s.integer(cpuReadRow);
  s.integer(cpuReadOffset);
  s.integer(lcdWriteRow);

  s.integer(control);
  s.array(joypad);
  s.array(packetRegister);
  s.integer(playerMode);
  s.integer(dotCounter);
  s.integer(lineCounter);

  // Loaded indexes are cut to the ranges that the running code keeps, so a value such as 6 for
  // cpuReadRow selects bank 2 instead of reading past the four banks.
  if(s.mode() == molv::serializer::Load) {
    packetCount = count;
    playerIndex &= 3;
    packetByteIndex &= 15;
    bitIndex &= 7;
    cpuReadRow &= 3;
    cpuReadOffset &= 0x1ff;
    lcdWriteRow &= 3;
    playerMode &= 3;
    frequency = rate;
    if(stream) stream->setFrequency(rate / 128);
  }
}

}
