#include <gtest/gtest.h>

#include <headless/host.hpp>
#include <superfamicom/cartridge/boards.hpp>
#include <superfamicom/smp/ipl.hpp>

#include <string>

#include <headless/rom-builder.hpp>
#include <headless/state-moments.hpp>

namespace {

using Headless::Host;
using molv::vfs::file;

auto contents(const molv::shared_pointer<file>& handle) -> std::string {
  std::string text;
  handle->seek(0);
  for(uint64_t n = 0; n < uint64_t(handle->size()); n++) text += char(handle->read());
  return text;
}

auto text(const molv::vector<uint8_t>& bytes) -> std::string {
  return std::string((const char*)bytes.data(), bytes.size());
}

// Sets up the console, shows a red backdrop, counts NMIs at $0102 and keeps
// the joypad registers $4218-$4219 at $0104-$0105.
auto testProgram() -> molv::vector<uint8_t> {
  Headless::LoROMBuilder rom;
  rom.put(0x8000, {
    0x78,                    // sei
    0x18, 0xfb,              // clc; xce: native mode, 8-bit registers
    0xa9, 0x42,              // lda #$42
    0x8f, 0x00, 0x01, 0x7e,  // sta $7e0100
    0x9c, 0x21, 0x21,        // stz $2121: colour 0
    0xa9, 0x1f,              // lda #$1f: red 31
    0x8d, 0x22, 0x21,        // sta $2122
    0x9c, 0x22, 0x21,        // stz $2122
    0xa9, 0x0f,              // lda #$0f: full brightness, no forced blank
    0x8d, 0x00, 0x21,        // sta $2100
    0xa9, 0x81,              // lda #$81: NMI and auto-joypad reading on
    0x8d, 0x00, 0x42,        // sta $4200
    0x80, 0xfe,              // bra *
  });
  rom.put(0x8100, {
    0xee, 0x02, 0x01,        // inc $0102
    0xad, 0x12, 0x42,        // lda $4212: wait while the joypads are read
    0x29, 0x01,              // and #$01
    0xd0, 0xf9,              // bne -7
    0xad, 0x18, 0x42,        // lda $4218
    0x8d, 0x04, 0x01,        // sta $0104
    0xad, 0x19, 0x42,        // lda $4219
    0x8d, 0x05, 0x01,        // sta $0105
    0xad, 0x10, 0x42,        // lda $4210: acknowledge
    0x40,                    // rti
  });
  return rom.build(0x8000, 0x8100);
}

TEST(HeadlessInsert, RefusesImagesBelowOneBank) {
  Host host;
  molv::vector<uint8_t> small;
  small.resize(0x7fff, 0);
  EXPECT_FALSE(host.insert(small, "small.sfc"));
  EXPECT_FALSE(host.insert(std::string(TARQUIL_TESTDATA) + "/snes/no-such-game.sfc"));
}

TEST(HeadlessInsert, DropsACopierHeaderAndCutsTheROM) {
  Host host;
  auto image = testProgram();
  molv::vector<uint8_t> copied;
  copied.resize(0x200, 0xcc);
  copied.append(image);
  ASSERT_TRUE(host.insert(copied, "copied.smc"));
  EXPECT_EQ(host.game().program.size(), 0x8000u);
  EXPECT_EQ(text(host.game().program), text(image));
  EXPECT_EQ(host.game().data.size(), 0u);
  EXPECT_EQ(host.game().region, "NTSC");
  EXPECT_NE(std::string(host.game().manifest.data()).find("board"), std::string::npos);
}

// The front end's answers to the core's file requests, restricted to what a
// test game has: the system's own files and the game's manifest and ROM.
struct FileCase {
  uint32_t pathID;
  const char* name;
  bool write;
  const char* served;  // "boards", "ipl", "manifest", "program" or "" for nothing
};

class HeadlessFiles : public testing::TestWithParam<FileCase> {};

TEST_P(HeadlessFiles, ServeWhatTheFrontEndServes) {
  auto request = GetParam();
  Host host;
  ASSERT_TRUE(host.insert(testProgram(), "test.sfc"));
  auto handle = host.open(request.pathID, request.name, request.write ? file::mode::write : file::mode::read, false);
  std::string served = request.served;
  if(served.empty()) {
    EXPECT_FALSE(handle);
    return;
  }
  ASSERT_TRUE(handle);
  std::string expected;
  if(served == "boards") expected = std::string(SuperFamicom::boardDatabase());
  if(served == "ipl") expected = std::string((const char*)SuperFamicom::IPLROM, sizeof SuperFamicom::IPLROM);
  if(served == "manifest") expected = host.game().manifest.data();
  if(served == "program") expected = text(host.game().program);
  EXPECT_EQ(contents(handle), expected);
  ASSERT_EQ(host.requests().size(), 1u);
  EXPECT_TRUE(host.requests()[0].served);
}

INSTANTIATE_TEST_SUITE_P(Requests, HeadlessFiles, testing::Values(
  FileCase{0, "boards.qel", false, "boards"},
  FileCase{0, "ipl.rom", false, "ipl"},
  FileCase{0, "boards.qel", true, ""},       // the system files are read only
  FileCase{0, "ipl.rom", true, ""},
  FileCase{0, "manifest.qel", false, ""},    // the game's files are not on path 0
  FileCase{0, "Boards.qel", false, ""},      // names compare exactly
  FileCase{1, "manifest.qel", false, "manifest"},
  FileCase{1, "program.rom", false, "program"},
  FileCase{1, "program.rom", true, ""},      // ROM is never written
  FileCase{1, "ipl.rom", false, ""},
  FileCase{1, "save.ram", false, ""},        // a test game starts without save memory
  FileCase{2, "program.rom", false, ""},     // no slot media
  FileCase{6, "program.rom", false, ""}
));

// A written file takes the place of the one served, as on disk; a refused
// or failing write leaves the table as it was or reports the failure.
TEST(HeadlessFiles, WritesReplaceTheServedFile) {
  Host host;
  host.files[{1, "save.ram"}] = {1, 2, 3};
  EXPECT_EQ(host.written(1, "save.ram"), nullptr);
  auto handle = host.open(1, "save.ram", file::mode::write, false);
  ASSERT_TRUE(handle);
  handle->write(9);
  EXPECT_FALSE(handle->failed());
  ASSERT_NE(host.written(1, "save.ram"), nullptr);
  EXPECT_EQ(*host.written(1, "save.ram"), (std::vector<uint8_t>{9}));
  EXPECT_EQ(contents(host.open(1, "save.ram", file::mode::read, false)), "\x09");

  host.refuseWrites = true;
  EXPECT_FALSE(host.open(1, "save.ram", file::mode::write, false));
  EXPECT_EQ(*host.file(1, "save.ram"), (std::vector<uint8_t>{9}));
  host.refuseWrites = false;
  host.failWrites = true;
  auto failing = host.open(1, "time.rtc", file::mode::write, false);
  ASSERT_TRUE(failing);
  EXPECT_TRUE(failing->failed());
  ASSERT_EQ(host.opened("save.ram").size(), 3u);
  EXPECT_EQ(host.opened("save.ram")[0].mode, file::mode::write);
  EXPECT_FALSE(host.opened("save.ram")[2].served);
}

// Answers as told come first, by medium, then the one for every request.
TEST(HeadlessMedia, AnswersAsToldComeFirst) {
  Host host;
  host.files[{3, "manifest.qel"}] = {'g'};
  EXPECT_TRUE(host.load(3, "BS Memory", "bs", {}).valid) << "a slot medium whose manifest is there";
  host.answer = Emulator::Platform::Load{true, 7, "PAL"};
  host.answers[1] = Emulator::Platform::Load{};
  EXPECT_FALSE(host.load(1, "Super Famicom", "sfc", {"Auto", "NTSC"}).valid);
  auto answer = host.load(3, "BS Memory", "bs", {});
  EXPECT_EQ(answer.pathID, 7u);
  EXPECT_EQ(answer.option, "PAL");
  ASSERT_EQ(host.loads.size(), 3u);
  EXPECT_EQ(host.loads[1].options, (std::vector<std::string>{"Auto", "NTSC"}));
}

TEST(HeadlessFiles, NothingOfTheGameBeforeOneIsInserted) {
  Host host;
  EXPECT_FALSE(host.open(1, "manifest.qel", file::mode::read, true));
  EXPECT_FALSE(host.open(1, "program.rom", file::mode::read, true));
  EXPECT_TRUE(host.open(0, "ipl.rom", file::mode::read, true));
  ASSERT_EQ(host.requests().size(), 3u);
  EXPECT_TRUE(host.requests()[0].required);
  EXPECT_FALSE(host.requests()[0].served);
}

struct MediumCase {
  uint32_t id;
  const char* name;
  const char* type;
  bool granted;
};

class HeadlessMedia : public testing::TestWithParam<MediumCase> {};

TEST_P(HeadlessMedia, OnlyTheCartridgeIsGranted) {
  auto request = GetParam();
  Host host;
  ASSERT_TRUE(host.insert(testProgram(), "test.sfc"));
  auto answer = host.load(request.id, request.name, request.type, {});
  EXPECT_EQ(answer.valid, request.granted);
  EXPECT_EQ(answer.pathID, request.granted ? request.id : 0u);
}

INSTANTIATE_TEST_SUITE_P(Requests, HeadlessMedia, testing::Values(
  MediumCase{1, "Super Famicom", "sfc", true},
  MediumCase{1, "Super Famicom", "gb", false},
  MediumCase{1, "Game Boy", "sfc", false},
  MediumCase{2, "Game Boy", "gb", false},
  MediumCase{3, "BS Memory", "bs", false},
  MediumCase{4, "Sufami Turbo", "st", false}
));

TEST(HeadlessMedia, NoGameNoMedium) {
  Host host;
  EXPECT_FALSE(host.load(1, "Super Famicom", "sfc", {}).valid);
}

// The whole road, for each renderer: the core loads the game through the
// host, runs one frame per call, and the host sees the picture, the sound,
// memory and the controller.
class HeadlessConsole : public testing::TestWithParam<bool> {
protected:
  auto SetUp() -> void override {
    ASSERT_TRUE(host.insert(testProgram(), "test.sfc"));
    ASSERT_TRUE(host.configure("Hacks/PPU/Fast", GetParam() ? "true" : "false"));
    ASSERT_TRUE(host.configure("Hacks/Entropy", "None"));
    ASSERT_TRUE(host.boot());
  }

  Host host;
};

TEST_P(HeadlessConsole, LoadsThroughTheHostsFiles) {
  bool manifest = false, program = false, ipl = false;
  for(auto& request : host.requests()) {
    if(request.required) {
      EXPECT_TRUE(request.served) << request.id << " " << request.name;
    }
    manifest |= request.id == 1 && request.name == "manifest.qel" && request.served;
    program |= request.id == 1 && request.name == "program.rom" && request.served;
    ipl |= request.id == 0 && request.name == "ipl.rom" && request.served;
  }
  EXPECT_TRUE(manifest);
  EXPECT_TRUE(program);
  EXPECT_TRUE(ipl);
}

TEST_P(HeadlessConsole, EachRunIsOneFrame) {
  host.run(3);
  EXPECT_EQ(host.read(0x7e0100), 0x42);
  EXPECT_EQ(host.read(0x000100), 0x42);  // the low work RAM mirror
  uint8_t before = host.read(0x7e0102);
  EXPECT_GE(before, 2);
  host.run(1);
  EXPECT_EQ(host.read(0x7e0102), uint8_t(before + 1));
  host.run(10);
  EXPECT_EQ(host.read(0x7e0102), uint8_t(before + 11));
  EXPECT_EQ(host.framesRun(), 14u);
  EXPECT_EQ(host.frame().number, 14u);
}

TEST_P(HeadlessConsole, PictureShowsTheBackdrop) {
  host.run(2);
  auto& frame = host.frame();
  if(GetParam()) {
    EXPECT_EQ(frame.width, 256u);
    EXPECT_EQ(frame.height, 240u);
  } else {
    EXPECT_EQ(frame.width, 512u);
    EXPECT_EQ(frame.height, 480u);
  }
  auto picture = host.picture();
  ASSERT_TRUE(picture);
  // CGRAM holds red in bits 0-4; the picture carries it in bits 10-14.
  for(uint32_t y = 0; y < picture.height; y++) {
    for(uint32_t x = 0; x < picture.width; x++) {
      ASSERT_EQ(picture.at(x, y), 0x7c00) << "at (" << x << "," << y << ")";
    }
  }
}

TEST_P(HeadlessConsole, SoundOfTheLastRunOnly) {
  host.run(1);  // from power-on to the first vertical blank: a partial frame
  ASSERT_EQ(host.channels(), 2u);
  host.run(1);
  auto one = host.samples().size();
  // 48 kHz output over one frame of 60.1 Hz: 799 stereo frames.
  EXPECT_GT(one, 2u * 780);
  EXPECT_LT(one, 2u * 820);
  host.run(2);
  EXPECT_GT(host.samples().size(), 2 * one - 40);
  EXPECT_LT(host.samples().size(), 2 * one + 40);
  for(double sample : host.samples()) {
    ASSERT_GE(sample, -1.0);
    ASSERT_LE(sample, 1.0);
  }
}

TEST_P(HeadlessConsole, ControllerInputReachesTheJoypadRegisters) {
  host.run(2);
  EXPECT_EQ(host.readWord(0x7e0104), 0x0000);
  host.press(0, 5, true);   // A: $4218 bit 7
  host.press(0, 11, true);  // Start: $4219 bit 4
  host.run(2);
  EXPECT_EQ(host.readWord(0x7e0104), 0x1080);
  host.press(0, 5, false);
  host.run(2);
  EXPECT_EQ(host.readWord(0x7e0104), 0x1000);
}

TEST_P(HeadlessConsole, BootingAgainStartsAfresh) {
  host.run(5);
  uint8_t counted = host.read(0x7e0102);
  ASSERT_TRUE(host.boot());
  EXPECT_TRUE(host.interface().loaded());
  host.run(5);
  EXPECT_EQ(host.read(0x7e0102), counted);
}

// The round trip holds for what the machine does, and tells apart what
// does not come back: the host's own frame count runs on.
TEST_P(HeadlessConsole, StateRoundTripTellsADifferentOutcome) {
  host.run(2);
  auto nmis = [&] { return std::vector<uint8_t>{host.read(0x7e0102)}; };
  for(bool synchronize : {true, false}) {
    EXPECT_EQ(Headless::roundTripState(host, synchronize, 2, nmis).fault(), "") << synchronize;
  }
  auto frames = [&] { return std::vector<uint8_t>{uint8_t(host.framesRun())}; };
  EXPECT_EQ(Headless::roundTripState(host, true, 2, frames).fault(), "not the same after the same frames");
}

INSTANTIATE_TEST_SUITE_P(Renderers, HeadlessConsole, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Fast" : "Dot"; });

TEST(HeadlessHost, GivesThePlatformBack) {
  auto* before = Emulator::platform;
  {
    Host host;
    EXPECT_EQ(Emulator::platform, &host);
  }
  EXPECT_EQ(Emulator::platform, before);
}

}
