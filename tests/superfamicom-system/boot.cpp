// Loading, powering and running the whole console with the test game.

#include "console.hpp"

#include <algorithm>
#include <cctype>
#include <ostream>

#include <superfamicom/cartridge/cartridge.hpp>
#include <superfamicom/cpu/cpu.hpp>
#include <superfamicom/dsp/dsp.hpp>
#include <superfamicom/memory/bus.hpp>
#include <superfamicom/ppu/ppu.hpp>
#include <superfamicom/smp/smp.hpp>
#include <superfamicom/system/random.hpp>

namespace system_test {
namespace {

using SuperFamicom::system;

// The parameter is the renderer option: true for the fast renderer, false for the dot-based one.
struct Renderer : Console, testing::WithParamInterface<bool> {};

TEST_P(Renderer, BootsAndDeliversOnePictureAndSoundPerFrame) {
  // Must come before boot, because the power-on inside boot picks the renderer from this option.
  SuperFamicom::configuration.hacks.ppu.fast = GetParam();
  boot();
  EXPECT_TRUE(emulator.loaded());
  EXPECT_EQ(system.fastPPU, GetParam());

  for(uint32_t frame = 1; frame <= 8; frame++) {
    // Taken afresh before each run, so the check below measures this frame's sound and not the
    // total so far.
    auto audio = host.soundFrames();
    emulator.run();
    // An assert, since the code after the loop takes the last picture and those at 4 and 5, which
    // exist only if all eight arrived.
    ASSERT_EQ(host.frames().size(), frame) << "one picture per run";
    EXPECT_GT(host.soundFrames(), audio) << "sound every frame, frame " << frame;
  }

  // The NMI has counted the frames since it was enabled and made the count
  // the backdrop, so the last picture is all that colour.
  uint8_t count = wram(0x10);
  // Eight frames ran, but the game turns the NMI on only after the sound upload, so up to two
  // early frames may go uncounted.
  EXPECT_GE(count, 6);
  auto& picture = host.frames().back();
  if(GetParam()) {
    EXPECT_EQ(picture.scale, 1u);
  } else {
    EXPECT_EQ(picture.width, 512u);
    EXPECT_EQ(picture.height, 480u);
  }
  uint32_t y = picture.height / 2;
  // Row 15 of the table is full brightness, which the game set by writing $0f to $2100. The count
  // is read after the run, so the match also needs run to return before another NMI raises it.
  EXPECT_EQ(picture.at(picture.width / 2, y), SuperFamicom::ppu.lightTable[15][backdrop(count)]);
  // Neighbouring frames have counts one apart, so equal pictures would mean a stale picture
  // delivered twice.
  EXPECT_NE(host.frames()[4], host.frames()[5]);

  // The upload went through the ports: the sound CPU runs its new loop,
  // port 0 keeps the last echo and port 1 the boot signature's $BB.
  EXPECT_EQ(SuperFamicom::dsp.apuRAM[0x200], 0x2f);
  // The branch offset $fe is -2, counted from $0202 behind the two-byte instruction, so it lands
  // on $0200 again.
  EXPECT_EQ(SuperFamicom::dsp.apuRAM[0x201], 0xfe);
  auto pc = SuperFamicom::smp.r.pc;  // it may rest inside the branch
  EXPECT_TRUE(pc >= 0x200 && pc <= 0x202) << pc;
  // The main loop lies behind every wait of the upload, so a count here shows that each handshake
  // was answered.
  EXPECT_NE(wram(0x20), 0);
  EXPECT_EQ(wram(0x30), 0x03);
  EXPECT_EQ(wram(0x31), 0xbb);
}

INSTANTIATE_TEST_SUITE_P(System, Renderer, testing::Values(false, true),
  [](const auto& info) { return info.param ? "Fast" : "DotBased"; });

TEST_F(Console, AskedForTheSystemFilesAndTheGame) {
  boot();
  std::vector<std::string> opened;
  for(auto& request : host.requests()) opened.push_back(std::to_string(request.id) + ":" + request.name);
  // The number is the id a file is asked under: 0 for the system's own files, 1 for the game's.
  // Only presence is checked, so other requests and another order pass.
  for(auto file : {"0:ipl.rom", "0:boards.qel", "1:manifest.qel", "1:program.rom"}) {
    EXPECT_NE(std::find(opened.begin(), opened.end(), file), opened.end()) << file;
  }
}

// A failed load leaves the console empty: nothing loaded, nothing mapped,
// and the host-side operations harmless.
struct FailedLoad : Console, testing::WithParamInterface<const char*> {};

// Each case spoils what SetUp has already inserted, then calls load directly. Going through boot
// would insert the game again, bringing the manifest back, and would assert that loading succeeds.
TEST_P(FailedLoad, LeavesNothingLoaded) {
  std::string what = GetParam();
  if(what == "no game") host.answer = Emulator::Platform::Load{};
  if(what == "no ipl.rom") host.files.erase({0, "ipl.rom"});
  // One byte short of the 64 that the sound CPU's boot ROM has.
  if(what == "short ipl.rom") host.files[{0, "ipl.rom"}].resize(63);
  if(what == "no manifest") host.files.erase({1, "manifest.qel"});

  EXPECT_FALSE(emulator.load());
  EXPECT_FALSE(emulator.loaded());
  EXPECT_EQ(SuperFamicom::cartridge.rom.size(), 0u);
  emulator.power();
  emulator.run();
  EXPECT_TRUE(host.frames().empty());
  EXPECT_EQ(emulator.read(0x008000), 0);
  EXPECT_EQ(emulator.serialize().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(System, FailedLoad,
  testing::Values("no game", "no ipl.rom", "short ipl.rom", "no manifest"),
  [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so "short ipl.rom" becomes
    // "shortiplrom". The cast keeps a negative char out of isalnum, where it is undefined.
    for(char c : std::string(info.param)) if(isalnum((unsigned char)c)) name += c;
    return name;
  });

TEST_F(Console, FailedLoadAfterAGameReleasesThatGame) {
  boot();
  run(2);
  host.answer = Emulator::Platform::Load{};
  EXPECT_FALSE(emulator.load());
  EXPECT_FALSE(emulator.loaded());
  EXPECT_EQ(SuperFamicom::cartridge.rom.size(), 0u);
  // The host keeps the two pictures of the released game, so the check is that the number stays
  // the same, not that it is zero.
  auto pictures = host.frames().size();
  emulator.run();
  EXPECT_EQ(host.frames().size(), pictures);
}

TEST_F(Console, RunAndPowerWithoutAGameDoNothing) {
  emulator.power();
  emulator.reset();
  emulator.run();
  EXPECT_TRUE(host.frames().empty());
  EXPECT_FALSE(emulator.loaded());
}

// Loading alone makes the console loaded but gives it no threads to run or state to save; that
// takes power.
TEST_F(Console, LoadedButNotPoweredDoesNotRun) {
  insert();
  ASSERT_TRUE(emulator.load());
  emulator.run();
  EXPECT_TRUE(host.frames().empty());
  EXPECT_EQ(emulator.serialize().size(), 0u);
}

// Region and sound clock from the cartridge.
struct ClockCase {
  // "Auto" follows the manifest's region, while "NTSC" and "PAL" override it.
  const char* option;        // the host's answer to the region choice
  const char* region;        // the manifest's region text
  const char* title;
  bool hotfixes;
  uint32_t systemRegion;
  double cpuFrequency;
  uint32_t smpFrequency;
};

auto operator<<(std::ostream& out, const ClockCase& c) -> std::ostream& {
  return out << c.option << " " << c.region << " \"" << c.title << "\"" << (c.hotfixes ? " hotfixes" : "");
}

struct Clocks : Console, testing::WithParamInterface<ClockCase> {};

TEST_P(Clocks, FollowTheCartridge) {
  auto& c = GetParam();
  host.answer = Emulator::Platform::Load{true, 1, c.option};
  // Region and title go in before boot, which builds the manifest anew from these fields.
  game.region = c.region;
  game.title = c.title;
  SuperFamicom::configuration.hacks.hotfixes = c.hotfixes;
  boot();
  EXPECT_EQ(system.region, c.systemRegion);
  EXPECT_DOUBLE_EQ(system.cpuFrequency, c.cpuFrequency);
  // The CPU thread holds whole clocks: 21'477'272.727 is cut to 21'477'272.
  EXPECT_EQ(SuperFamicom::cpu.frequency, uint32_t(c.cpuFrequency));
  EXPECT_EQ(SuperFamicom::smp.frequency, c.smpFrequency);
  run(1);
  EXPECT_EQ(host.frames().size(), 1u);
}

// The last two rows differ only in the hotfix option: the title lowers the sound clock from
// 2'050'560 to 2'048'000 only while hotfixes are on.
INSTANTIATE_TEST_SUITE_P(System, Clocks, testing::Values(
  ClockCase{"Auto", "SHVC-SYST-JPN", "SYSTEM TEST", true, 0, 21'477'272.727272727, 2'050'560},
  ClockCase{"Auto", "SNSP-SYST-EUR", "SYSTEM TEST", true, 1, 21'281'370.0, 2'050'560},
  ClockCase{"NTSC", "SNSP-SYST-EUR", "SYSTEM TEST", true, 0, 21'477'272.727272727, 2'050'560},
  ClockCase{"PAL", "SHVC-SYST-JPN", "SYSTEM TEST", true, 1, 21'281'370.0, 2'050'560},
  ClockCase{"Auto", "SHVC-SYST-JPN", "RENDERING RANGER R2", true, 0, 21'477'272.727272727, 2'048'000},
  ClockCase{"Auto", "SHVC-SYST-JPN", "RENDERING RANGER R2", false, 0, 21'477'272.727272727, 2'050'560}));

TEST_F(Console, PowerAndResetRestartEveryThread) {
  boot();
  auto* cpuBlock = SuperFamicom::cpu.thread;
  ASSERT_NE(cpuBlock, nullptr);
  for(bool reset : {true, false}) {
    // Moves the clocks and threads on, so that the zeros and the active thread below come from the
    // restart.
    run(3);
    reset ? emulator.reset() : emulator.power();
    EXPECT_EQ(SuperFamicom::cpu.thread, cpuBlock) << "blocks are reused";
    EXPECT_EQ(SuperFamicom::scheduler.active, SuperFamicom::cpu.thread);
    EXPECT_EQ(SuperFamicom::smp.clock, 0);
    EXPECT_EQ(SuperFamicom::ppu.clock, 0);
    EXPECT_TRUE(SuperFamicom::cpu.coprocessors.size() == 0);
    EXPECT_EQ(SuperFamicom::scheduler.reference, &SuperFamicom::cpu);
  }
  // After a reset the game starts over and shows pictures again.
  run(4);
  // Restarting leaves the host's pictures in place: three before the reset, three before the
  // power-on and four after it.
  EXPECT_EQ(host.frames().size(), 3u + 3u + 4u);
}

TEST_F(Console, EntropyLevelFromTheOption) {
  struct Case { const char* text; SuperFamicom::Random::Entropy level; };
  // The text must match exactly, capitals included: "high" is not "High" and falls back to Low.
  for(auto [text, level] : {Case{"None", SuperFamicom::Random::None}, Case{"Low", SuperFamicom::Random::Low},
                            Case{"High", SuperFamicom::Random::High}, Case{"high", SuperFamicom::Random::Low},
                            Case{"", SuperFamicom::Random::Low}}) {
    SuperFamicom::configuration.hacks.entropy = text;
    emulator.unload();
    boot();
    EXPECT_EQ(SuperFamicom::random.level, level) << '"' << text << '"';
  }
}

TEST_F(Console, UnloadSavesTheGameFirstAndReleasesIt) {
  // The save needs both settings: a board with RAM, and the manifest's memory entry that saveRAM
  // adds.
  game.board = "SHVC-1A1B-04";
  game.saveRAM = true;
  boot();
  run(1);
  emulator.unload();
  EXPECT_FALSE(emulator.loaded());
  EXPECT_EQ(written(), std::vector<std::string>{"save.ram"});
  EXPECT_EQ(SuperFamicom::cartridge.ram.size(), 0u);
  emulator.unload();
  EXPECT_EQ(written().size(), 1u) << "nothing more without a game";
}

TEST_F(Console, LoadingOverALoadedGameSavesAndReleasesItFirst) {
  game.board = "SHVC-1A1B-04";
  game.saveRAM = true;
  boot();
  run(1);
  // Loads with no unload before it, so the single save.ram request below can come only from load
  // releasing the old game.
  ASSERT_TRUE(emulator.load());
  EXPECT_EQ(written(), std::vector<std::string>{"save.ram"});
  emulator.power();
  run(1);
  // One picture from each game; the second needed its own power-on.
  EXPECT_EQ(host.frames().size(), 2u);
}

}
}

namespace system_test {
namespace {

// The dot-based renderer draws its power-on video memory from the console's
// generator: zeros with entropy None, noise otherwise.
struct PictureEntropy : Console, testing::WithParamInterface<const char*> {};

TEST_P(PictureEntropy, FillsVideoMemoryAtPowerOn) {
  SuperFamicom::configuration.hacks.ppu.fast = false;
  SuperFamicom::configuration.hacks.entropy = GetParam();
  boot();
  uint32_t nonzero = 0;
  // Adds one for each word that is not zero, whatever its value.
  for(auto word : SuperFamicom::ppu.vram) nonzero += word != 0;
  if(std::string(GetParam()) == "None") EXPECT_EQ(nonzero, 0u);
  else EXPECT_GT(nonzero, 1000u);
  SuperFamicom::configuration.hacks.entropy = "Low";
}

INSTANTIATE_TEST_SUITE_P(System, PictureEntropy, testing::Values("None", "Low", "High"));

}
}
