// The flash chip's command interface, its status registers and the timing
// thread that lets block erases take their time.

#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>

#include <superfamicom/memory/bus.hpp>
#include <superfamicom/scheduler/scheduler.hpp>

namespace SuperFamicom {

BSMemory bsmemory;

// Blocks reach the array, the flags and the thread through self, so the object must stay where it
// was built: a copy's blocks would still act on the first one.
BSMemory::BSMemory() {
  for(uint32_t n = 0; n < 64; n++) {
    blocks[n].self = this;
    blocks[n].number = uint8_t(n);
  }
}

auto BSMemory::blockCount() const -> uint32_t {
  // Only whole 64 KiB blocks count: 1 MiB gives 16.
  uint32_t count = memory.size() >> 16;
  return count < 64 ? count : 64;
}

auto BSMemory::block(uint32_t address) -> Block& {
  // The mask works because the sizes load accepts give a power of two. With 16 blocks, address
  // 0x123456 has block number 0x12, which becomes 2, and arrayIndex makes it 0x023456.
  return blocks[(address >> 16 & 0x3f) & (blockCount() - 1)];
}

auto BSMemory::arrayIndex(uint32_t address) -> uint32_t {
  uint32_t index = block(address).number * 0x10000u + (address & 0xffff);
  // Only the sizes that load accepts are whole blocks; any other array is
  // mirrored so that no address reaches past it.
  if(index >= memory.size()) index = Bus::mirror(address, memory.size());
  return index;
}

auto BSMemory::read(uint32_t address, uint8_t data) -> uint8_t {
  if(!memory.size()) return data;
  if(isROM) return memory.data()[Bus::mirror(address, memory.size())];
  switch(readMode) {
  case Array: return memory.data()[arrayIndex(address)];
  case Identifier:
    // Only the low byte of an identifier is readable here: a device of 0x66a8 answers 0xa8.
    if(address == 0) return uint8_t(vendorID);
    if(address == 1) return uint8_t(deviceID);
    return (address & 7) == 2 ? 0x63 : 0x20;
  case PageBuffer: return pageBuffer[global.activePage][address & 0xff];
  case CompatibleStatus: return compatibleStatus();
  case ExtendedStatus:
    // Offset 2 in a block gives that block's own status; offset 4 gives the chip's, whichever
    // block is addressed.
    if((address & 0xffff) == 2) return block(address).status();
    if((address & 0xffff) == 4) return globalStatus();
    return 0;
  }
  return 0;
}

auto BSMemory::write(uint32_t address, uint8_t data) -> void {
  if(!memory.size()) return;
  // Cheat codes patch the array itself; they are no flash commands.
  if(Memory::romWritable) {
    memory.data()[isROM ? Bus::mirror(address, memory.size()) : arrayIndex(address)] = data;
    return;
  }
  if(isROM) return;
  queue.push(address & 0xffffff, data);
  command();
}

auto BSMemory::compatibleStatus() const -> uint8_t {
  // Idle without errors reads 0x80; after markFailed it reads 0xb0, as both failure bits go up
  // together.
  return compatible.ready << 7 | compatible.eraseSuspended << 6 | compatible.eraseFailed << 5 |
         compatible.programFailed << 4 | compatible.supplyLow << 3;
}

auto BSMemory::globalStatus() const -> uint8_t {
  return global.ready << 7 | global.suspended << 6 | global.failed << 5 | global.sleeping << 4 |
         global.queueFull << 3 | global.pageAvailable << 2 | global.pageReady << 1 | global.activePage << 0;
}

auto BSMemory::Block::status() const -> uint8_t {
  // Bit 6 is inverted: a ready block reads 0x80 while locked and 0xc0 once unlocked.
  return ready << 7 | !lockActive << 6 | failed << 5 | aborted << 4 | queueFull << 3 | supplyLow << 2;
}

auto BSMemory::markFailed() -> void {
  // These flags outlast later successful writes; command 0x50 or power clears them.
  compatible.programFailed = true;
  compatible.eraseFailed = true;
  global.failed = true;
}

// Timing.

auto BSMemory::threadEntry() -> void {
  for(;;) {
    scheduler.synchronize();
    bsmemory.main();
  }
}

auto BSMemory::step(uint32_t clocks) -> void {
  clock += int64_t(clocks) * scheduler.reference->frequency;
  if(clock >= 0) Scheduler::resumeCPU();
}

auto BSMemory::main() -> void {
  if(isROM) return step(1'000'000);
  for(uint32_t n = 0; n < blockCount(); n++) {
    // One pass erases one block, the lowest marked, and returns. The ready flags of the chip
    // therefore come back only on a pass that finds no block left to erase.
    if(blocks[n].erasing) return blocks[n].erase();
    blocks[n].ready = true;
  }
  compatible.ready = true;
  global.ready = true;
  step(10'000);
}

auto BSMemory::Block::erase() -> void {
  // A command asks; the pack's own thread does the work, one block at a time.
  if(lomvar_active() != self->thread) {
    erasing = true;
    ready = false;
    self->compatible.ready = false;
    self->global.ready = false;
    return;
  }
  // The array changes in one go after the wait. The lock is tested then too, so what counts is its
  // state at the end of the 300 ms, not at the command.
  self->step(300'000);
  erasing = false;
  if(!self->writeEnable && lockActive) return;
  uint32_t base = number * 0x10000u;
  if(base + 0x10000u <= self->memory.size()) {
    for(uint32_t offset = 0; offset < 0x10000; offset++) self->memory.data()[base + offset] = 0xff;
  }
  eraseCount++;
  // An erase that got past the lock through writeEnable leaves the block unlocked, in the bit that
  // is kept as well as in the lock in force.
  lockBit = false;
  lockActive = false;
}

auto BSMemory::Block::lock() -> void {
  // Locking needs writeEnable even for an unlocked block; without it the command only raises the
  // failure flags.
  if(self->writeEnable) {
    lockBit = true;
    lockActive = true;
    return;
  }
  failed = true;
  self->markFailed();
}

auto BSMemory::Block::write(uint32_t address, uint8_t data) -> void {
  if(self->writeEnable || !lockActive) {
    uint32_t index = number * 0x10000u + (address & 0xffff);
    // Programming 0x3c over 0xf0 leaves 0x30; erasing the block first, to 0xff, lets any value be
    // stored.
    if(index < self->memory.size()) self->memory.data()[index] &= data;
    return;
  }
  failed = true;
  self->markFailed();
}

// The command queue.

auto BSMemory::CommandQueue::push(uint32_t address, uint8_t data) -> void {
  // The first free entry takes the write. A fifth would be dropped, but no sequence waits for more
  // than four, and command frees at least one entry when the fourth arrives.
  for(auto& entry : history) {
    if(entry.valid) continue;
    entry = {true, address, data};
    return;
  }
}

auto BSMemory::CommandQueue::pop() -> void {
  for(uint32_t n = 4; n-- > 0;) {
    if(history[n].valid) {
      history[n] = {};
      return;
    }
  }
}

auto BSMemory::CommandQueue::flush() -> void {
  for(auto& entry : history) entry = {};
}

auto BSMemory::CommandQueue::size() const -> uint32_t {
  uint32_t count = 0;
  while(count < 4 && history[count].valid) count++;
  return count;
}

auto BSMemory::CommandQueue::address(uint32_t index) const -> uint32_t {
  return index < 4 && history[index].valid ? history[index].address : 0;
}

auto BSMemory::CommandQueue::data(uint32_t index) const -> uint8_t {
  return index < 4 && history[index].valid ? history[index].data : 0;
}

// The command interpreter.

auto BSMemory::command() -> void {
  // This runs after every write and looks at the whole sequence again. A case that returns for
  // lack of writes leaves the queue to grow; one that breaks reaches the flush at the end, so the
  // next write starts a new command. Unknown codes are flushed at once.
  uint32_t writes = queue.size();
  uint8_t code = queue.data(0);
  // Waits until the sequence has this many writes.
  auto needs = [&](uint32_t count) { return writes < count; };
  // A confirmed command's second write must be 0xd0.
  auto confirmed = [&]() -> bool {
    if(queue.data(1) == 0xd0) return true;
    markFailed();
    queue.flush();
    return false;
  };
  // The 16-bit count or word of writes 1 and 2: the write at the even
  // address gives the low byte.
  auto word = [&]() -> uint16_t {
    // With 0x34 written to an odd address and then 0x12 to an even one, the word is 0x3412.
    if(queue.address(1) & 1) return uint16_t(queue.data(2) | queue.data(1) << 8);
    return uint16_t(queue.data(1) | queue.data(2) << 8);
  };
  // The reference is bound before any case swaps the pages, so a case works on this page and the
  // swap then makes the other one active.
  auto& page = pageBuffer[global.activePage];

  switch(code) {
  case 0x0c: {
    if(needs(3)) return;
    uint32_t count = word();
    uint32_t start = queue.address(2);
    // The count is one less than the number of bytes, hence <=. The page index is the low byte of
    // the target: from 0x1280 with a count of 0xff, page bytes 0x80 to 0xff go to 0x1280-0x12ff
    // and 0x00 to 0x7f to 0x1300-0x137f. The block is looked up per byte, so a run that crosses
    // into another block meets that block's lock.
    for(uint32_t k = 0; k <= count; k++) {
      uint32_t t = start + k;
      block(t).write(t, page[t & 0xff]);
    }
    global.activePage = !global.activePage;
    readMode = CompatibleStatus;
    break;
  }
  case 0x10:
  case 0x40:
    if(needs(2)) return;
    block(queue.address(1)).write(queue.address(1), queue.data(1));
    // Reads now give the status instead of the array until another mode command, such as 0xff.
    readMode = CompatibleStatus;
    break;
  case 0x20:
    if(needs(2)) return;
    if(!confirmed()) return;
    block(queue.address(1)).erase();
    readMode = CompatibleStatus;
    break;
  case 0x38: {
    if(needs(2)) return;
    if(!confirmed()) return;
    uint32_t log = 0;
    // The loop finds the base-2 logarithm of the size in KiB: 1 MiB is 1024 KiB, so log is 10 and
    // page[6] becomes 0x1a; 4 MiB gives 0x1c.
    for(uint32_t kibibytes = memory.size() / 1024; kibibytes > 1; kibibytes >>= 1) log++;
    page[0] = 0x4d;
    page[2] = 0x50;
    page[4] = 0x04;
    page[6] = uint8_t(0x10 | (log & 0x0f));
    // The serial number goes out highest byte first, at the even offsets 8 to 18; the odd ones
    // keep their old contents.
    for(uint32_t k = 0; k < 6; k++) page[8 + k * 2] = uint8_t(serialNumber >> (40 - k * 8));
    // The filled page is now the inactive one: command 0x72 must swap it back before mode 0x75
    // shows it.
    global.activePage = !global.activePage;
    break;
  }
  case 0x50:
    for(uint32_t n = 0; n < blockCount(); n++) blocks[n].supplyLow = blocks[n].failed = false;
    compatible.supplyLow = compatible.programFailed = compatible.eraseFailed = false;
    global.failed = false;
    break;
  case 0x70: readMode = CompatibleStatus; break;
  case 0x71: readMode = ExtendedStatus; break;
  case 0x72: global.activePage = !global.activePage; break;
  case 0x74:
    if(needs(2)) return;
    page[queue.address(1) & 0xff] = queue.data(1);
    break;
  case 0x75: readMode = PageBuffer; break;
  case 0x77:
    if(needs(2)) return;
    if(!confirmed()) return;
    block(queue.address(1)).lock();
    break;
  case 0x80:
  case 0xf0: global.sleeping = true; break;
  case 0x90: readMode = Identifier; break;
  case 0x96: {
    if(needs(2)) return;
    uint8_t mode = queue.data(1);
    if(mode >= 1 && mode <= 4) busyPinMode = uint8_t(mode - 1);
    break;
  }
  case 0x97:
    if(needs(2)) return;
    if(!confirmed()) return;
    // Power locks every block whatever its lock bit says; this puts the kept bits in force, which
    // frees the blocks whose bit is off.
    for(uint32_t n = 0; n < blockCount(); n++) blocks[n].applyLockBit();
    break;
  case 0x99:
    if(needs(2)) return;
    if(!confirmed()) return;
    page[6] = 0x06;
    page[7] = 0x00;
    for(uint32_t n = 0; n < blockCount(); n++) {
      // Each block has a 4-byte slot of its own in the page: block 5 is at 0x48, block 21 at 0x68
      // and block 37 at 0x4c. The last, block 63, ends exactly at 0xff.
      uint32_t p = (n & 3) * 8 + (n >> 2 & 3) * 0x40 + (n >> 4 & 1) * 0x20 + (n >> 5 & 1) * 4;
      // The low byte comes first and bit 31 is set: a count of 1 is stored as 01 00 00 80.
      uint32_t value = blocks[n].eraseCount | 0x8000'0000u;
      for(uint32_t k = 0; k < 4; k++) page[p + k] = uint8_t(value >> k * 8);
    }
    global.activePage = !global.activePage;
    break;
  case 0xa7:
    if(needs(2)) return;
    if(!confirmed()) return;
    // This only marks the blocks. The thread then takes them one after another, so 16 blocks need
    // 4.8 seconds.
    for(uint32_t n = 0; n < blockCount(); n++) blocks[n].erase();
    readMode = CompatibleStatus;
    break;
  case 0xb0:
    if(needs(2)) return;
    if(!confirmed()) return;
    readMode = CompatibleStatus;
    break;
  case 0xe0: {
    if(needs(4)) return;
    page[queue.address(3) & 0xff] = queue.data(3);
    uint32_t count = queue.data(1) | queue.data(2) << 8;
    if(count == 0) break;
    count--;
    // The remaining count is kept in the queue itself, and pop frees the fourth entry for the next
    // data byte. A count of 2 thus takes three data writes, each placed by its own address, and
    // none of them is taken for a command.
    queue.history[1].data = uint8_t(count);
    queue.history[2].data = uint8_t(count >> 8);
    queue.pop();
    return;
  }
  case 0xfb: {
    if(needs(3)) return;
    uint16_t value = word();
    uint32_t address = queue.address(2);
    auto& target = block(address);
    target.write(address, uint8_t(value));
    target.write(address ^ 1, uint8_t(value >> 8));
    readMode = CompatibleStatus;
    break;
  }
  case 0xff: readMode = Array; break;
  default: break;
  }
  queue.flush();
}

// Power and state.

auto BSMemory::power() -> void {
  // At 1 MHz one clock is a microsecond, which the waits in main and erase rely on.
  create(BSMemory::threadEntry, 1'000'000);
  for(auto& entry : blocks) {
    entry.erasing = entry.supplyLow = entry.queueFull = entry.aborted = entry.failed = false;
    entry.lockActive = entry.ready = true;
  }
  // The defaults are not all zero: ready comes back true, so the chip starts idle. The array,
  // erase counts, lock bits and page buffers are left alone.
  compatible = {};
  global = {};
  readMode = Array;
  busyPinMode = 3;
  queue.flush();
}

auto BSMemory::serialize(molv::serializer& s) -> void {
  Thread::serialize(s);
  // A mask ROM cannot change, so its state is the thread alone.
  if(isROM) return;
  bool loading = s.mode() == molv::serializer::Load;
  s.array(memory.data(), memory.size());
  s.boolean(writeEnable);
  s.integer(vendorID).integer(deviceID).integer(serialNumber);
  s.array(pageBuffer[0]).array(pageBuffer[1]);
  for(uint32_t n = 0; n < 64; n++) {
    auto& entry = blocks[n];
    s.integer(entry.number).integer(entry.eraseCount);
    s.boolean(entry.lockBit).boolean(entry.erasing).boolean(entry.supplyLow).boolean(entry.queueFull);
    s.boolean(entry.aborted).boolean(entry.failed).boolean(entry.lockActive).boolean(entry.ready);
    // A block's number is its place on the chip, never the state's to change.
    if(loading && entry.number != n) {
      // The number is put back before refusing, because arrayIndex and erase compute array
      // positions from it.
      entry.number = uint8_t(n);
      s.refuse();
    }
  }
  s.boolean(compatible.supplyLow).boolean(compatible.programFailed).boolean(compatible.eraseFailed);
  s.boolean(compatible.eraseSuspended).boolean(compatible.ready);
  s.boolean(global.activePage).boolean(global.pageReady).boolean(global.pageAvailable).boolean(global.queueFull);
  s.boolean(global.sleeping).boolean(global.failed).boolean(global.suspended).boolean(global.ready);
  uint8_t mode = uint8_t(readMode);
  s.integer(mode).integer(busyPinMode);
  readMode = mode;
  for(auto& entry : queue.history) s.boolean(entry.valid).integer(entry.address).integer(entry.data);
  if(loading) {
    serialNumber &= 0xffff'ffff'ffffull;
    // Loaded values are brought into range: 5 to 7 name no read mode and become Array.
    readMode &= 7;
    if(readMode > ExtendedStatus) readMode = Array;
    busyPinMode &= 3;
    // The queue fills from its first entry: a gap ends it.
    bool ended = false;
    for(auto& entry : queue.history) {
      entry.address &= 0xffffff;
      // Entries after a gap must go: push would fill the gap, and size would then count the old
      // entry behind it as part of the new sequence.
      if(!entry.valid) ended = true;
      if(ended) entry = {};
    }
  }
}

}
