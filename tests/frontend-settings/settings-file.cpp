/*
 * Checks how settings text becomes typed fields and text again, and what happens to a file that
 * cannot be parsed, read or replaced. Each case starts on a fresh global settings object that
 * points into a scratch folder. The fixture's load() puts a text there, runs settings.load() and
 * returns the file as that call left it, so one string shows both the reading and the writing
 * back. Failures are collected with takeMessage(), which hands a message out once, so an expected
 * message has to be taken before the next one is looked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <frontend/settings/settings.hpp>
#include <molv/file-buffer.hpp>

#if !defined(_WIN32)
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "../molv/scratch-folder.hpp"

namespace {

class SettingsFile : public tarquil::test::ScratchFolder {
protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // The settings object is global, so values, document and messages of an earlier case would
    // carry over. The location is set afterwards because this assignment replaces it too.
    settings = Settings{};
    settings.location = at("tarquil-settings.qel");
  }
  // Loads the file as the program does at start and returns what the load
  // wrote back.
  auto load(const std::string& text) -> std::string {
    put("tarquil-settings.qel", text);
    settings.load();
    return contents("tarquil-settings.qel");
  }
  // Counts the nodes without children. A node that has children adds nothing for itself: Input's
  // Turbo with its one Frequency counts as 1, not 2.
  static auto leaves(const molv::Markup::Node& node) -> uint32_t {
    if(node->children.size() == 0) return 1;
    uint32_t count = 0;
    for(auto& child : node->children) count += leaves(child);
    return count;
  }
};

TEST_F(SettingsFile, StartingWithoutAFileWritesEveryKeyFromTheDefaults) {
  settings.load();
  auto text = contents("tarquil-settings.qel");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(text.rfind("Video\n  Driver: Direct3D 9.0\n  Exclusive: false\n  Blocking: true\n", 0), 0u);
  EXPECT_NE(text.find("Input\n  Driver: Windows\n  Frequency: 5\n  Defocus: Pause\n  Turbo\n    Frequency: 4\n"
                      "  Hotkey\n    Logic: or\n"), std::string::npos);
  // A key with an empty value is written as its bare name, without a colon.
  EXPECT_NE(text.find("Path\n  Games\n  Patches\n"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  // The 97 bound keys; the default mappings and hotkeys stand after them.
  uint32_t keys = 0;
  // Only top-level names are compared, so the Hotkey node inside Input, with its Logic key, is
  // still counted.
  for(auto& group : settings.document->children) {
    if(group->name != "SuperFamicom" && group->name != "Hotkey") keys += leaves(group);
  }
  EXPECT_EQ(keys, 97u);
  EXPECT_EQ(settings.audio.driver, "waveOut");
  EXPECT_EQ(settings.input.driver, "Windows");
  EXPECT_EQ(settings.takeMessage().key, "");
}

// A boolean is true only for the exact word "true" once the spaces around it are trimmed; "True"
// and "1" read as false. Numbers may be hexadecimal and are written back in decimal. 4294967298 is
// 2 to the 32nd plus 2, so 32 bits keep 2. The form with an equals sign, quoted or not, is read
// and comes back with a colon and no quotes.
TEST_F(SettingsFile, ValuesReadByTheirTypeAndWrittenBackInTheColonForm) {
  struct Case {
    const char* file;
    const char* written;
  };
  // Text -> fields -> written text, one key at a time.
  const Case cases[] = {
    {"Video\n  Exclusive: True\n", "  Exclusive: false\n"},
    {"Video\n  Exclusive: 1\n", "  Exclusive: false\n"},
    {"Video\n  Exclusive:  true \n", "  Exclusive: true\n"},
    {"Video\n  Luminance: 0x10\n", "  Luminance: 16\n"},
    {"Video\n  Multiplier: 4294967298\n", "  Multiplier: 2\n"},
    {"Video\n  Gamma: 12abc\n", "  Gamma: 100\n"},  // 12, then clamped to the gamma slider
    {"Audio\n  Skew: -25\n", "  Skew: -25\n"},
    {"Audio\n  Skew: +7\n", "  Skew: 7\n"},
    {"Video\n  Driver=OpenGL\n", "  Driver: OpenGL\n"},
    {"Video\n  Driver=\"OpenGL 3.2\"\n", "  Driver: OpenGL 3.2\n"},
    {"// a comment\n\nVideo\n  Monitor:   Left  \n", "  Monitor: Left\n"},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.file);
    // A fresh object for each pass keeps the values of one text from showing up in the next.
    settings = Settings{};
    settings.location = at("tarquil-settings.qel");
    auto written = load(item.file);
    EXPECT_NE(written.find(item.written), std::string::npos) << written.substr(0, 200);
    // Only the last text has a comment and a blank line to lose; the rewrite drops both.
    EXPECT_EQ(written.find("//"), std::string::npos);
    EXPECT_EQ(written.find("\n\n"), std::string::npos);
  }
}

// Words of a fixed list are read into their place in the list, and written
// back as the file had them; a word of no place reads as Other and stays.
TEST_F(SettingsFile, WordSettingsReadTheirPlaceAndKeepTheirText) {
  struct Case {
    const char* file;
    const char* written;
    OutputMode output;
    Defocus defocus;
  };
  // The third text has no Defocus line and so expects the default, Pause. In the fourth, both
  // words are unknown: the fields read as Other while the file still says pixel-perfect.
  const Case cases[] = {
    {"Video\n  Output: Stretch\nInput\n  Defocus: Allow\n", "Stretch", OutputMode::Stretch, Defocus::Allow},
    {"Video\n  Output: Center\nInput\n  Defocus: Block\n", "Center", OutputMode::Center, Defocus::Block},
    {"Video\n  Output:  Scale \n", "Scale", OutputMode::Scale, Defocus::Pause},
    {"Video\n  Output: pixel-perfect\nInput\n  Defocus: Sometimes\n", "pixel-perfect",
     settings.video.output.Other, settings.input.defocus.Other},
  };
  for(auto& item : cases) {
    SCOPED_TRACE(item.file);
    settings = Settings{};
    settings.location = at("tarquil-settings.qel");
    auto written = load(item.file);
    EXPECT_EQ(settings.video.output.value(), item.output);
    EXPECT_EQ(settings.input.defocus.value(), item.defocus);
    EXPECT_NE(written.find(std::string{"  Output: "} + item.written + "\n"), std::string::npos);
  }
  // The field still holds "Sometimes" from the last text. Assigning a listed value has to replace
  // the kept word as well, or text() and value() would disagree.
  settings.input.defocus = Defocus::Allow;
  EXPECT_EQ(settings.input.defocus.text(), "Allow");
  EXPECT_EQ(settings.input.defocus.value(), Defocus::Allow);
}

// A value outside its range moves to the nearer end: saturation 999 becomes 200 and skew -9999
// becomes -5000. The two overclocks have different ranges: the CPU's 5000 falls to 400, while the
// SuperFX's 50 rises to 100.
TEST_F(SettingsFile, NumbersAreClampedToTheirRangesAndWrittenBackClamped) {
  auto written = load(
    "Video\n  Multiplier: 0\n  Saturation: 999\n"
    "Audio\n  Skew: -9999\n  Volume: 100000\n  Balance: 101\n"
    "Input\n  Turbo\n    Frequency: 0\n"
    "Emulator\n  RunAhead\n    Frames: 9\n  AutoSaveMemory\n    Interval: 0\n"
    "  Hack\n    CPU\n      Overclock: 5000\n    SuperFX\n      Overclock: 50\n"
    "    PPU\n      Mode7\n        Scale: 99\n");
  EXPECT_EQ(settings.video.multiplier, 1u);
  EXPECT_EQ(settings.video.saturation, 200u);
  EXPECT_EQ(settings.audio.skew, -5000);
  EXPECT_EQ(settings.audio.volume, 200u);
  EXPECT_EQ(settings.audio.balance, 100u);
  EXPECT_EQ(settings.input.turbo.frequency, 1u);
  EXPECT_EQ(settings.emulator.runAhead.frames, 4u);
  EXPECT_EQ(settings.emulator.autoSaveMemory.interval, 1u);
  EXPECT_EQ(settings.emulator.hack.cpu.overclock, 400u);
  EXPECT_EQ(settings.emulator.hack.superFX.overclock, 100u);
  EXPECT_EQ(settings.emulator.hack.ppu.mode7.scale, 8u);
  EXPECT_NE(written.find("  Volume: 200\n"), std::string::npos);
  EXPECT_NE(written.find("  Skew: -5000\n"), std::string::npos);
}

TEST_F(SettingsFile, NodesThatNoKeyBindsStayInTheirPlace) {
  auto written = load("Custom: 1\nVideo\n  Driver: OpenGL 3.2\n  Extra: x\nGame\n  Recent\n    1: Auto;C:/a.sfc\n");
  EXPECT_EQ(settings.video.driver, "OpenGL 3.2");
  // The 31 characters are 10 for the Custom line, 6 for Video and 15 of the driver line, which
  // shows the unbound node still standing ahead of Video.
  EXPECT_EQ(written.substr(0, 31), "Custom: 1\nVideo\n  Driver: OpenG");
  EXPECT_NE(written.find("  Extra: x\n"), std::string::npos);
  EXPECT_NE(written.find("Game\n  Recent\n    1: Auto;C:/a.sfc\n"), std::string::npos);
  // Driver keeps its place as the first child of Video.
  EXPECT_EQ(settings.document["Video"]->children.first()->name, "Driver");
  // Blocking is absent from the text, so it keeps its default.
  EXPECT_EQ(settings.video.blocking, true);
}

TEST_F(SettingsFile, AByteOrderMarkIsDroppedAndTheFileRead) {
  // The last escape ends before the V because V is no hexadecimal digit. A text that began with a
  // digit or a letter from A to F would need a split literal here.
  load("\xef\xbb\xbfVideo\n  Driver: OpenGL 3.2\n");
  EXPECT_EQ(settings.video.driver, "OpenGL 3.2");
  EXPECT_EQ(settings.takeMessage().key, "");
  EXPECT_EQ(contents("tarquil-settings.qel").substr(0, 5), "Video");
}

TEST_F(SettingsFile, AFileThatDoesNotParseIsKeptAsideByteForByte) {
  const std::string broken = "Video\n  Driver: OpenGL 3.2\nBad!Name: 1\n";
  // The driver line is well formed and comes before the bad one, yet it must not take effect: a
  // file is applied whole or not at all.
  load(broken);
  EXPECT_EQ(settings.video.driver, "Direct3D 9.0");  // defaults, nothing of the file
  EXPECT_EQ(contents("tarquil-settings.qel.bad"), broken);
  auto message = settings.takeMessage();
  EXPECT_EQ(message.key, "Settings.File.movedAside");
  EXPECT_EQ(message.path, at("tarquil-settings.qel.bad"));
  EXPECT_TRUE(message.english().find("tarquil-settings.qel.bad"));
  EXPECT_EQ(settings.takeMessage().key, "");  // said once
  // The defaults went to a fresh file; a second broken file does not
  // replace the first copy.
  EXPECT_EQ(contents("tarquil-settings.qel").substr(0, 29), "Video\n  Driver: Direct3D 9.0\n");
  load("Bad!Again\n");
  EXPECT_EQ(contents("tarquil-settings.qel.bad"), broken);
  EXPECT_EQ(contents("tarquil-settings.qel.bad.1"), "Bad!Again\n");
}

// A settings path naming a folder or a device is the user's: never moved,
// never read from or written to, and the program runs on the defaults.
TEST_F(SettingsFile, APathThatIsNoPlainFileIsReportedAndLeftAlone) {
  struct Case {
    const char* name;
    std::string path;
  };
  // The file inside shows that the folder was neither emptied nor replaced.
  folder("settings-folder");
  put("settings-folder/keep.txt", "the user's own");
  std::vector<Case> cases = {{"a folder", at("settings-folder").data()}};
#if !defined(_WIN32)
  // A blocking open of a pipe with nobody at the other end waits without limit, so load has to
  // learn what the path is without one; otherwise this case hangs instead of failing.
  ASSERT_EQ(::mkfifo(native("settings-pipe").c_str(), 0600), 0);
  cases.push_back({"a pipe", at("settings-pipe").data()});
  cases.push_back({"a device", "/dev/null"});
#endif
  for(auto& item : cases) {
    SCOPED_TRACE(item.name);
    settings = Settings{};
    settings.location = item.path.c_str();
    settings.load();
    auto message = settings.takeMessage();
    EXPECT_EQ(message.key, "Settings.File.unreadable");
    EXPECT_EQ(message.path, item.path.c_str());
    EXPECT_EQ(settings.video.driver, "Direct3D 9.0");
    // The refusal outlasts the load: a later save must not write to the path either, nor leave a
    // file beside it.
    EXPECT_FALSE(settings.save());
    EXPECT_FALSE(std::filesystem::exists(item.path + ".bad"));
    EXPECT_FALSE(std::filesystem::exists(item.path + ".tmp"));
  }
  EXPECT_EQ(contents("settings-folder/keep.txt"), "the user's own");
  EXPECT_TRUE(std::filesystem::is_directory(native("settings-folder")));
}

TEST_F(SettingsFile, AFailedSaveIsReportedAndWritesNothing) {
  // The folder is not created on the way, so the write that load makes for an absent file fails,
  // and load itself leaves the message. The fields still hold the defaults.
  settings.location = at("missing/tarquil-settings.qel");
  settings.load();
  EXPECT_FALSE(present("missing"));
  EXPECT_EQ(settings.takeMessage().key, "Settings.File.cannotSave");
  EXPECT_EQ(settings.video.multiplier, 2u);
  EXPECT_FALSE(settings.save());
  EXPECT_EQ(entries(), 0u);  // no temporary file left either
}

// A file this user may not replace: read-only, or immutable for root, who
// may write over anything else.
struct Unwritable {
  // The immutable flag is tried first and the write permissions are removed whatever came of it.
  // Both are needed, because permissions do not stop root and an ordinary user may not set the
  // flag.
  explicit Unwritable(const std::filesystem::path& path) : path(path) {
    using std::filesystem::perms;
#if !defined(_WIN32)
    fd = ::open(path.c_str(), O_RDONLY);
    // Reads the present flags, adds the immutable bit and writes them back; immutable becomes true
    // only if both calls succeed, so the destructor undoes only what was done.
    immutable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
      (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
#endif
    // The system refuses a permission change on a file just made immutable. That error is dropped,
    // since the file is locked already.
    std::error_code ignored;
    std::filesystem::permissions(path, perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove, ignored);
  }
  // The flag has to go first, because permissions cannot be changed while it is set. Only the
  // owner's write permission is given back, which is enough to change the file again.
  ~Unwritable() {
#if !defined(_WIN32)
    if(immutable) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if(fd >= 0) ::close(fd);
#endif
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ignored);
  }
  auto locked() const -> bool {
#if defined(_WIN32)
    return true;
#else
    // Without the flag the system is asked directly. For root it answers that writing is allowed
    // despite the removed permissions, and the case is then skipped.
    return immutable || ::access(path.c_str(), W_OK) != 0;
#endif
  }
  std::filesystem::path path;
  // The descriptor stays open for the object's life so that the destructor can clear the flag
  // through it; -1 means that the open failed.
  int fd = -1, flags = 0;
  bool immutable = false;
};

TEST_F(SettingsFile, AReadOnlyFileKeepsItsOldTextAndTheFailedSaveIsReported) {
  load("Video\n  Driver: OpenGL 3.2\n");
  const std::string before = contents("tarquil-settings.qel");
  ASSERT_NE(before.find("OpenGL 3.2"), std::string::npos);
  // Empties the message slot, so that the message checked below can only come from the failed
  // save.
  settings.takeMessage();
  Unwritable lock(native("tarquil-settings.qel"));
  if(!lock.locked()) GTEST_SKIP() << "this user may replace any file";
  settings.video.driver = "None";
  // On POSIX systems a writable folder lets a rename replace even a read-only file, so this also
  // pins that save respects the file's own permissions.
  EXPECT_FALSE(settings.save());
  auto message = settings.takeMessage();
  EXPECT_EQ(message.key, "Settings.File.cannotSave");
  EXPECT_EQ(message.path, at("tarquil-settings.qel"));
  EXPECT_EQ(contents("tarquil-settings.qel"), before);
  EXPECT_EQ(entries(), 1u);  // no temporary file beside it
}

// A file too large to read is the user's all the same: kept whole under a
// name of its own, or, with no such name free, left in place and never
// saved over during the run.
TEST_F(SettingsFile, AFileThatCannotBeReadIsKeptAndReported) {
  const std::string head = "Video\n  Driver: OpenGL 3.2\n";
  // One byte above the limit, the smallest size that is refused.
  const uint64_t size = molv::file_buffer::MaximumSize + 1;
  // Growing the file by resize adds zeros that take no disk space where sparse files exist. It
  // returns false if the file system refuses the size.
  auto make = [&] {
    put("tarquil-settings.qel", head);
    std::error_code error;
    std::filesystem::resize_file(native("tarquil-settings.qel"), size, error);
    return !error;
  };
  // Compares the size and the opening text only, which avoids reading the whole large file. For a
  // missing name, file_size returns its error value, which differs from size, so the answer is
  // false.
  auto intact = [&](const char* name) {
    std::error_code error;
    if(std::filesystem::file_size(native(name), error) != size) return false;
    std::ifstream stream(native(name), std::ios::binary);
    std::string start(head.size(), '\0');
    stream.read(start.data(), std::streamsize(start.size()));
    return start == head;
  };
  if(!make()) GTEST_SKIP() << "no sparse files here";
  settings.load();
  EXPECT_EQ(settings.video.driver, "Direct3D 9.0");
  auto message = settings.takeMessage();
  EXPECT_EQ(message.key, "Settings.File.movedAside");
  EXPECT_EQ(message.path, at("tarquil-settings.qel.bad"));
  EXPECT_TRUE(intact("tarquil-settings.qel.bad"));
  EXPECT_EQ(contents("tarquil-settings.qel").substr(0, 29), "Video\n  Driver: Direct3D 9.0\n");
  std::filesystem::remove(native("tarquil-settings.qel.bad"));

  // Every name beside it taken.
  ASSERT_TRUE(make());
  put("tarquil-settings.qel.bad", "");
  // With the plain .bad this takes 100 names, .bad and .bad.1 to .bad.99, after which load gives
  // up moving the file and reports it as unreadable.
  for(int n = 1; n < 100; n++) put("tarquil-settings.qel.bad." + std::to_string(n), "");
  settings = Settings{};
  settings.location = at("tarquil-settings.qel");
  settings.load();
  message = settings.takeMessage();
  EXPECT_EQ(message.key, "Settings.File.unreadable");
  EXPECT_EQ(message.path, at("tarquil-settings.qel"));
  EXPECT_FALSE(settings.save());
  EXPECT_EQ(settings.takeMessage().key, "Settings.File.unreadable");
  // A changed field gives saveChanges something to write, so the false below is a refusal.
  settings.video.driver = "None";
  EXPECT_FALSE(settings.saveChanges());
  EXPECT_TRUE(intact("tarquil-settings.qel"));
  EXPECT_FALSE(present("tarquil-settings.qel.tmp"));
}

TEST_F(SettingsFile, ASaveReplacesTheFileOnlyWhole) {
  settings.load();
  settings.video.filter = "HQ2x";
  ASSERT_TRUE(settings.save());
  EXPECT_NE(contents("tarquil-settings.qel").find("  Filter: HQ2x\n"), std::string::npos);
  // One entry means that no temporary file stayed behind.
  EXPECT_EQ(entries(), 1u);
}

// Between saves the file is written only when the document changed: a
// bound key or a node another unit writes (a recent game). A marker put in
// the file's place shows whether it was written again.
TEST_F(SettingsFile, ChangesAreWrittenAndAnUnchangedDocumentIsNot) {
  settings.load();
  put("tarquil-settings.qel", "marker");
  // True here means that nothing is left to write, not that a write took place.
  EXPECT_TRUE(settings.saveChanges());
  EXPECT_EQ(contents("tarquil-settings.qel"), "marker");
  settings.video.filter = "HQ2x";
  EXPECT_TRUE(settings.saveChanges());
  EXPECT_NE(contents("tarquil-settings.qel").find("  Filter: HQ2x\n"), std::string::npos);
  put("tarquil-settings.qel", "marker");
  settings.document("Game/Recent/1")->value = "Auto;C:/game.sfc";
  EXPECT_TRUE(settings.saveChanges());
  EXPECT_NE(contents("tarquil-settings.qel").find("    1: Auto;C:/game.sfc\n"), std::string::npos);
  EXPECT_EQ(entries(), 1u);
  EXPECT_EQ(settings.takeMessage().key, "");
}

// A write that failed is tried again at the next chance, changed or not,
// and once it succeeds its failure is no longer reported.
TEST_F(SettingsFile, AFailedWriteIsTriedAgainAndThenNoLongerReported) {
  settings.location = at("later/tarquil-settings.qel");
  settings.load();
  // Nothing changed since the load, but its write failed, so saveChanges has to try again rather
  // than report an unchanged document.
  EXPECT_FALSE(settings.saveChanges());
  std::filesystem::create_directory(native("later"));
  EXPECT_TRUE(settings.saveChanges());
  EXPECT_EQ(contents("later/tarquil-settings.qel").rfind("Video\n  Driver: Direct3D 9.0\n", 0), 0u);
  // The message from the failed writes was not taken before, so it is the successful write that
  // withdrew it.
  EXPECT_EQ(settings.takeMessage().key, "");
}

TEST(SettingsLocation, TheLastSettingsArgumentWins) {
  using molv::string;
  // Arguments of other kinds are passed over. An empty value counts as none given and leaves the
  // default, and a value with spaces is taken whole.
  EXPECT_EQ(settingsLocation({"a.sfc", "--settings=one.qel", "--settings=two.qel"}, "default.qel"), "two.qel");
  EXPECT_EQ(settingsLocation({"--settings="}, "default.qel"), "default.qel");
  EXPECT_EQ(settingsLocation({"--fullscreen"}, "default.qel"), "default.qel");
  EXPECT_EQ(settingsLocation({"--settings=C:/My Games/s.qel"}, "d"), "C:/My Games/s.qel");
}

}
