// The BS Memory flash pack: its command set, status bytes, timed erases,
// metadata file and save state.

#include "../superfamicom-cartridge/host.hpp"
#include "host-clock.hpp"

#include <string>
#include <utility>
#include <vector>

#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>
#include <superfamicom/system/random.hpp>

namespace {

using SuperFamicom::BSMemory;
using SuperFamicom::bsmemory;
using Writes = std::vector<std::pair<uint32_t, uint8_t>>;

constexpr uint32_t MiB = 0x100000;

// Every test works on the one global bsmemory object, so state would leak from test to test
// without TearDown. Tests call insert() first, and set the write enable or edit blocks only
// afterwards, because insert() clears the enable and powers the chip on again.
struct FlashPack : ::testing::Test {
  void SetUp() override {
    // With no entropy the page buffers come up as zeros. DefaultMetadataFile checks this, and the
    // command table needs it when it reads 0x00 from a page nothing was written to.
    SuperFamicom::random.entropy(SuperFamicom::Random::None);
  }
  void TearDown() override {
    bsmemory.memory.reset();
    bsmemory.isROM = 1;
    bsmemory.writeEnable = false;
  }

  // An erased flash pack, loaded and powered on.
  auto insert(uint32_t size, bool flash = true) -> bool {
    // Some tests insert twice, so the earlier pack is dropped before the new array is allocated
    // and filled with 0xff, the erased value.
    bsmemory.memory.reset();
    bsmemory.memory.allocate(size, 0xff);
    // The kind of pack and its path are set before load(), which depends on them: a mask ROM asks
    // for no metadata, and a flash pack finds its file under path 3.
    bsmemory.isROM = !flash;
    bsmemory.pathID = 3;
    bsmemory.writeEnable = false;
    // power() runs even when load() refuses the pack, so a test can go on to examine the absent
    // pack. The caller has to check the result.
    bool loaded = bsmemory.load();
    bsmemory.power();
    return loaded;
  }
  auto write(const Writes& writes) -> void {
    for(auto& [address, data] : writes) bsmemory.write(address, data);
  }
  // 0x5a is the value handed in for the chip to return when it does not answer. WhatLoadRefuses
  // recognises an absent pack by getting it back.
  auto read(uint32_t address) -> uint8_t { return bsmemory.read(address, 0x5a); }
  auto metadataText() -> std::string {
    // The 3 must match the pathID given in insert(). A file that was not written gives an empty
    // string.
    auto file = host.file(3, "metadata.qel");
    return file ? std::string(file->begin(), file->end()) : std::string();
  }

  cartridge_test::Host host;
};

TEST_F(FlashPack, CommandTable) {
  // All writes of a step go out before its reads. Steps of one case build on each other, so read
  // mode, status bits and array contents carry over.
  struct Step {
    Writes writes;
    Writes reads;  // address, expected byte in the read mode then in force
  };
  struct Case {
    const char* name;
    bool writeEnable;
    std::vector<Step> steps;
  };
  // Programming ANDs into the array: 0x0f and then 0xf3 leave 0x03. A page program's count is one
  // less than the number of bytes, so 2 programs 0x21 to 0x23 and leaves 0x24 erased. It starts at
  // the address of the last write, which is why 0x20 stays 0xff. If the first count byte goes to
  // an odd address it is the high one: 0x00 at 0x41, then 0x01 at 0x40, program two bytes from
  // 0x40.
  const Case cases[] = {
    {"power-on statuses", false, {
      {{}, {{0x1234, 0xff}}},
      {{{0, 0x70}}, {{0, 0x80}, {0x1234, 0x80}}},
      {{{0, 0x71}}, {{4, 0x86}, {2, 0x80}, {0x30002, 0x80}, {0, 0x00}, {3, 0x00}}}}},
    {"locked program fails and 0x50 clears it", false, {
      {{{0x1234, 0x40}, {0x1234, 0x0f}}, {{0, 0xb0}}},
      {{{0, 0x71}}, {{2, 0xa0}, {4, 0xa6}}},
      {{{0, 0x50}, {0, 0x70}}, {{0, 0x80}}},
      {{{0, 0xff}}, {{0x1234, 0xff}}}}},
    {"program clears bits only", true, {
      {{{0x1234, 0x10}, {0x1234, 0x0f}, {0x1234, 0x40}, {0x1234, 0xf3}}, {{0, 0x80}}},
      {{{0, 0xff}}, {{0x1234, 0x03}, {0x1235, 0xff}}}}},
    {"a sequence absorbs a reset byte", true, {
      {{{0, 0x40}, {5, 0xff}}, {{5, 0x80}}}}},
    {"page program, count low byte first", true, {
      {{{0, 0x74}, {0x21, 0x11}, {0, 0x74}, {0x22, 0x22}, {0, 0x74}, {0x23, 0x33}, {0, 0x74}, {0x24, 0x44}}, {}},
      {{{0, 0x0c}, {0x20, 0x02}, {0x21, 0x00}}, {{0, 0x80}}},
      {{{0, 0xff}}, {{0x20, 0xff}, {0x21, 0x11}, {0x22, 0x22}, {0x23, 0x33}, {0x24, 0xff}}},
      // The page has moved on: the bytes written are on the other one.
      {{{0, 0x75}}, {{0x21, 0x00}}},
      {{{0, 0x72}}, {{0x21, 0x11}}}}},
    {"page program, count at an odd address", true, {
      {{{0, 0x74}, {0x40, 0x0a}, {0, 0x74}, {0x41, 0x0b}, {0, 0x74}, {0x42, 0x0c}}, {}},
      {{{0, 0x0c}, {0x41, 0x00}, {0x40, 0x01}, {0, 0xff}}, {{0x40, 0x0a}, {0x41, 0x0b}, {0x42, 0xff}}}}},
    {"program word", true, {
      {{{0, 0xfb}, {0x101, 0x12}, {0x100, 0x34}, {0, 0xff}}, {{0x100, 0x34}, {0x101, 0x12}}}}},
    {"sequential page load", false, {
      {{{0, 0xe0}, {0, 0x02}, {0, 0x00}, {0x10, 0xaa}, {0x11, 0xbb}, {0x12, 0xcc}, {0, 0x75}},
       {{0x10, 0xaa}, {0x11, 0xbb}, {0x12, 0xcc}}}}},
    {"device information", false, {
      {{{0, 0x38}, {0, 0xd0}, {0, 0x72}, {0, 0x75}},
       {{0, 0x4d}, {2, 0x50}, {4, 0x04}, {6, 0x1a}, {8, 0x00}, {10, 0x01}, {12, 0x23}, {14, 0x45}, {16, 0x67},
        {18, 0x89}}}}},
    {"erase counters", false, {
      {{{0, 0x99}, {0, 0xd0}, {0, 0x72}, {0, 0x75}},
       {{0, 0x01}, {3, 0x80}, {6, 0x06}, {7, 0x00}, {8, 0x01}, {11, 0x80}, {0x40, 0x01}, {0xd8, 0x01}, {0xdb, 0x80}}}}},
    {"identifier", false, {
      {{{0, 0x90}}, {{0, 0xb0}, {1, 0xa8}, {2, 0x63}, {MiB + 2, 0x63}, {3, 0x20}, {10, 0x63}}}}},
    {"a confirm that is not 0xd0 fails", false, {
      {{{0, 0x20}, {0x30000, 0x00}}, {{0x1234, 0xff}}},
      {{{0, 0x70}}, {{0, 0xb0}}}}},
    {"lock needs the write enable", false, {
      {{{0, 0x77}, {0x20000, 0xd0}, {0, 0x71}}, {{0x20002, 0xa0}}}}},
    {"sleep", false, {
      {{{0, 0xf0}, {0, 0x71}}, {{4, 0x96}}}}},
    {"an unknown command is dropped", true, {
      {{{0, 0x33}, {0x1234, 0x40}, {0x1234, 0x00}, {0, 0xff}}, {{0x1234, 0x00}}}}},
  };
  for(auto& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_TRUE(insert(MiB));
    // This has to follow insert(), which clears the write enable.
    bsmemory.writeEnable = test.writeEnable;
    for(uint32_t n = 0; n < test.steps.size(); n++) {
      SCOPED_TRACE(n);
      write(test.steps[n].writes);
      for(auto& [address, expected] : test.steps[n].reads) EXPECT_EQ(read(address), expected) << std::hex << address;
    }
  }
}

TEST_F(FlashPack, BusyPinModeAndLocks) {
  ASSERT_TRUE(insert(MiB));
  EXPECT_EQ(bsmemory.busyPinMode, 3);
  write({{0, 0x96}, {0, 0x02}});
  EXPECT_EQ(bsmemory.busyPinMode, 1);
  // 0x07 selects no mode, so the 1 from the command before stays in force.
  write({{0, 0x96}, {0, 0x07}});
  EXPECT_EQ(bsmemory.busyPinMode, 1);

  // A stored lock bit is only in force once 0x97 copies it.
  bsmemory.blocks[3].lockBit = false;
  // Blocks are 64 KiB, so 0x30010 lies in block 3. Clearing lockBit alone does not help:
  // lockActive is still set from power-on and the program is refused.
  write({{0x30010, 0x40}, {0x30010, 0x00}, {0, 0xff}});
  EXPECT_EQ(read(0x30010), 0xff);
  // 0x50 first clears the failure left by the refused attempt, otherwise block 3 would still read
  // as failed below. Block 2 kept its stored lock bit, so copying the bits leaves it locked, and
  // its program fails.
  write({{0, 0x50}, {0, 0x97}, {0, 0xd0}, {0x30010, 0x40}, {0x30010, 0x00}, {0x20010, 0x40}, {0x20010, 0x00}, {0, 0xff}});
  EXPECT_EQ(read(0x30010), 0x00);
  EXPECT_EQ(read(0x20010), 0xff);
  EXPECT_FALSE(bsmemory.blocks[3].failed);
  EXPECT_TRUE(bsmemory.blocks[2].failed);

  // The lock command needs the write enable. It sets the stored bit and the active one together,
  // with no 0x97 in between.
  bsmemory.writeEnable = true;
  write({{0, 0x77}, {0x30000, 0xd0}});
  EXPECT_TRUE(bsmemory.blocks[3].lockBit);
  EXPECT_TRUE(bsmemory.blocks[3].lockActive);
}

TEST_F(FlashPack, LargerPacksReachEveryBlock) {
  ASSERT_TRUE(insert(2 * MiB));
  bsmemory.writeEnable = true;
  // The same offset in both halves gets different data, so a pack that wrongly mirrored at 1 MiB
  // would show 0x11 & 0x22, which is 0x00, in both places.
  write({{0x1234, 0x40}, {0x1234, 0x11}, {MiB + 0x1234, 0x40}, {MiB + 0x1234, 0x22}, {0, 0xff}});
  EXPECT_EQ(read(0x1234), 0x11);
  EXPECT_EQ(read(MiB + 0x1234), 0x22);
  EXPECT_EQ(bsmemory.data()[MiB + 0x1234], 0x22);
  // A cheat code patches the array instead of starting a command.
  SuperFamicom::Memory::romWritable = true;
  bsmemory.write(MiB + 0x1235, 0x44);
  // The flag is static and shared by all memories. Left on, later writes would patch the array
  // instead of reaching the command decoder.
  SuperFamicom::Memory::romWritable = false;
  EXPECT_EQ(read(MiB + 0x1235), 0x44);
  EXPECT_EQ(bsmemory.queue.size(), 0u);
  // A mask ROM pack mirrors and takes no commands.
  ASSERT_TRUE(insert(0x80000, false));
  // The pack is 0x80000 bytes long, so 0x81234 wraps to 0x1234. Had the 0x90 been taken as a
  // command, the read would give identifier bytes instead of 0x77.
  bsmemory.data()[0x1234] = 0x77;
  write({{0, 0x90}});
  EXPECT_EQ(read(0x81234), 0x77);
}

TEST_F(FlashPack, AnEraseTakes300MillisecondsPerBlock) {
  chip_test::HostClock cpu(1'000'000);  // one clock a microsecond
  ASSERT_TRUE(insert(MiB));
  cpu.run(bsmemory, 50'000);
  bsmemory.writeEnable = true;
  // One zero byte goes into block 3 and one into block 4. The second must survive, which shows
  // that the erase stays within its own block.
  write({{0x30020, 0x40}, {0x30020, 0x00}, {0x40020, 0x40}, {0x40020, 0x00}});
  write({{0, 0x20}, {0x30000, 0xd0}});
  EXPECT_EQ(read(0) & 0x80, 0);
  cpu.run(bsmemory, 299'999);
  EXPECT_EQ(read(0) & 0x80, 0);
  // The array changes at the end of the erase, not at its start: one microsecond short of 300 ms
  // the old byte is still there.
  EXPECT_EQ(bsmemory.data()[0x30020], 0x00);
  cpu.run(bsmemory, 10'002);
  EXPECT_EQ(read(0), 0x80);
  EXPECT_EQ(bsmemory.data()[0x30020], 0xff);
  EXPECT_EQ(bsmemory.data()[0x40020], 0x00);
  // A new pack counts one erase per block, so the first erase makes it 2. It also clears the
  // stored lock bit, which keeps block 3 open in the next steps.
  EXPECT_EQ(bsmemory.blocks[3].eraseCount, 2u);
  EXPECT_FALSE(bsmemory.blocks[3].lockBit);

  // Locked without the write enable: the time passes, nothing changes, nothing fails.
  bsmemory.writeEnable = false;
  write({{0, 0x20}, {0x40000, 0xd0}});
  cpu.run(bsmemory, 310'001);
  EXPECT_EQ(read(0), 0x80);
  EXPECT_EQ(bsmemory.data()[0x40020], 0x00);
  EXPECT_EQ(bsmemory.blocks[4].eraseCount, 1u);

  // Erase all: one block after the other.
  bsmemory.writeEnable = true;
  write({{0, 0xa7}, {0, 0xd0}});
  // Four erase times and a margin of about 10 ms finish blocks 0 to 3 and leave block 4 under way.
  // The remaining twelve periods below bring the total to sixteen, one for each block.
  cpu.run(bsmemory, 4 * 300'000 + 10'001);
  EXPECT_EQ(read(0) & 0x80, 0);
  EXPECT_EQ(bsmemory.blocks[3].eraseCount, 3u);
  EXPECT_EQ(bsmemory.data()[0x40020], 0x00);  // block 4 is next
  cpu.run(bsmemory, 12 * 300'000);
  EXPECT_EQ(read(0), 0x80);
  // Block 3 was already erased by itself, so it stands at 1 + 1 + 1 = 3. The refused erase of
  // block 4 did not count, so that block ends at 2 like the rest.
  for(uint32_t n = 0; n < 16; n++) EXPECT_EQ(bsmemory.blocks[n].eraseCount, n == 3 ? 3u : 2u) << n;
}

TEST_F(FlashPack, DefaultMetadataFile) {
  ASSERT_TRUE(insert(MiB));
  EXPECT_EQ(bsmemory.vendorID, 0xb0);
  EXPECT_EQ(bsmemory.deviceID, 0x66a8);
  for(auto& page : bsmemory.pageBuffer) {
    for(auto byte : page) ASSERT_EQ(byte, 0);  // entropy None
  }
  // unload() writes the metadata and frees the array, so the text can be fetched only after it.
  bsmemory.unload();
  EXPECT_EQ(bsmemory.size(), 0u);
  auto text = metadataText();
  std::vector<std::string> lines;
  for(size_t start = 0; start < text.size();) {
    auto end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos);  // every line ends with a line feed
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Four lines of header and four for each of the 16 blocks make 68. The last block therefore
  // starts at index 4 + 15 * 4 = 64.
  ASSERT_EQ(lines.size(), 68u);
  const char* head[] = {"flash", "  vendor: 0x00b0", "  device: 0x66a8", "  serial: 0x000123456789",
                        "  block", "    id: 0", "    erased: 1", "    locked: true"};
  for(uint32_t n = 0; n < 8; n++) EXPECT_EQ(lines[n], head[n]);
  EXPECT_EQ(lines[64], "  block");
  EXPECT_EQ(lines[65], "    id: 15");
}

TEST_F(FlashPack, MetadataFileIsReadBack) {
  // Numbers may be decimal or hexadecimal: 176 is 0xb0. The serial number has 56 bits here and is
  // cut to its low 48, which drops the leading 0xaa.
  std::string text = "flash\n  vendor: 176\n  device: 0x1234\n  serial: 0xaabbccddeeff11\n";
  // The file describes 32 blocks, but a 1 MiB pack has 16. The surplus entries must neither be
  // loaded nor come back when the file is written.
  for(uint32_t n = 0; n < 32; n++) {
    text += "  block\n    id: " + std::to_string(n) + "\n    erased: " + std::to_string(100 + n) + "\n    locked: " +
            (n == 3 ? "false" : "true") + "\n";
  }
  host.files[{3, "metadata.qel"}] = cartridge_test::bytes(text);
  ASSERT_TRUE(insert(MiB));
  EXPECT_EQ(bsmemory.vendorID, 0xb0);
  EXPECT_EQ(bsmemory.deviceID, 0x1234);
  EXPECT_EQ(bsmemory.serialNumber, 0xbbccddeeff11u);
  EXPECT_FALSE(bsmemory.blocks[3].lockBit);
  EXPECT_TRUE(bsmemory.blocks[4].lockBit);
  EXPECT_EQ(bsmemory.blocks[15].eraseCount, 115u);
  EXPECT_EQ(bsmemory.blocks[16].eraseCount, 1u);  // beyond the pack
  // Power-on makes each block's lock active whatever its stored bit says, block 3 included.
  for(uint32_t n = 0; n < 16; n++) EXPECT_TRUE(bsmemory.blocks[n].lockActive);
  bsmemory.unload();
  auto written = metadataText();
  EXPECT_NE(written.find("    id: 15\n    erased: 115\n    locked: true\n"), std::string::npos);
  EXPECT_NE(written.find("    id: 3\n    erased: 103\n    locked: false\n"), std::string::npos);
  EXPECT_EQ(written.find("id: 16"), std::string::npos);
}

TEST_F(FlashPack, WhatLoadRefuses) {
  // A size the chip does not come in: the pack reads as absent.
  EXPECT_FALSE(insert(3 * MiB));
  EXPECT_EQ(bsmemory.size(), 0u);
  EXPECT_EQ(read(0x1234), 0x5a);
  write({{0, 0x90}});
  EXPECT_EQ(read(0), 0x5a);
  // Requests made by load() are cleared, so the check below covers unload() alone. For the mask
  // ROM the clearing comes before insert(), so both calls are covered.
  host.clearRequests();
  bsmemory.unload();
  EXPECT_TRUE(host.opened("metadata.qel").empty());

  // A mask ROM has no metadata at all.
  host.clearRequests();
  EXPECT_TRUE(insert(MiB, false));
  bsmemory.unload();
  EXPECT_TRUE(host.opened("metadata.qel").empty());

  // A file far larger than any metadata is not read, and not replaced.
  std::string big = "flash\n  vendor: 0x1111\n" + std::string(BSMemory::MaximumMetadataSize, ' ');
  host.files[{3, "metadata.qel"}] = cartridge_test::bytes(big);
  EXPECT_TRUE(insert(MiB));
  EXPECT_EQ(bsmemory.vendorID, 0xb0);
  // The refusal is reported once, and the pack goes on with the default vendor.
  EXPECT_EQ(host.messages.size(), 1u);
  bsmemory.unload();
  EXPECT_EQ(metadataText(), big);
}

TEST_F(FlashPack, StateRoundTripAndRangeChecks) {
  ASSERT_TRUE(insert(MiB));
  bsmemory.writeEnable = true;
  write({{0x1234, 0x40}, {0x1234, 0x12}, {0, 0x71}, {0, 0x40}});  // a program waits for its byte
  // A serializer built without a size only measures, which gives the length for the one that
  // saves.
  molv::serializer measure;
  bsmemory.serialize(measure);
  uint32_t size = measure.size();
  // The last 24 bytes are four queue entries of six bytes: a valid flag, a four-byte address and
  // the data. The 64 block records take 13 bytes each, and they are stored whatever the size of
  // the pack.
  EXPECT_EQ(size, 12 + MiB + 1 + 4 + 8 + 512 + 64 * 13 + 5 + 8 + 2 + 24);
  molv::serializer state(size);
  bsmemory.serialize(state);
  std::vector<uint8_t> bytes(state.data(), state.data() + size);

  auto loadFrom = [&](const std::vector<uint8_t>& data) {
    molv::serializer in(data.data(), uint32_t(data.size()));
    in.setMode(molv::serializer::Load);
    bsmemory.serialize(in);
    return !in.refused();
  };
  // A newly erased pack replaces the old one, so whatever is found below must have come from the
  // state.
  insert(MiB);
  ASSERT_TRUE(loadFrom(bytes));
  EXPECT_EQ(bsmemory.data()[0x1234], 0x12);
  EXPECT_EQ(bsmemory.readMode, BSMemory::ExtendedStatus);
  EXPECT_EQ(bsmemory.queue.size(), 1u);
  // Block 0 is locked and insert() cleared the write enable, so this program succeeds only because
  // the state brought the enable back as well.
  bsmemory.write(0x2000, 0x00);  // the waiting program goes on
  EXPECT_EQ(bsmemory.data()[0x2000], 0x00);

  const uint32_t modeAt = 12 + MiB + 1 + 4 + 8 + 512 + 64 * 13 + 5 + 8;
  const uint32_t queueAt = modeAt + 2;
  auto damaged = bytes;
  damaged[modeAt] = 7;                   // no such read mode
  damaged[queueAt + 6] = 0;              // a gap after the first entry
  // The third entry claims to be valid behind an empty second one. Loading keeps the entries up to
  // the gap and drops this one, so the size stays 1.
  damaged[queueAt + 12] = 1, damaged[queueAt + 17] = 0x0c;
  damaged[queueAt + 3] = 0xff, damaged[queueAt + 4] = 0xff;  // address above 24 bits
  ASSERT_TRUE(loadFrom(damaged));
  EXPECT_EQ(bsmemory.readMode, BSMemory::Array);
  EXPECT_EQ(bsmemory.queue.size(), 1u);
  EXPECT_FALSE(bsmemory.queue.history[2].valid);
  EXPECT_EQ(bsmemory.queue.history[0].address >> 24, 0u);

  auto renumbered = bytes;
  // A block record begins with its number. A wrong one makes the load fail, and the block keeps
  // its own number.
  renumbered[12 + MiB + 1 + 4 + 8 + 512 + 13 * 2] = 40;  // block 2 claims to be block 40
  EXPECT_FALSE(loadFrom(renumbered));
  EXPECT_EQ(bsmemory.blocks[2].number, 2);
}

}
