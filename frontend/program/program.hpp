#pragma once

// Program: the front end's core object and the emulated system's host. It
// opens and closes games (the game queue, the media loaders, archives,
// patches, databases and heuristics), serves the core's file requests, and
// holds the records of the loaded game. Pictures, sound and controller
// reads go straight to its drivers; windows, dialogs and tools are reached
// through its shell.

#include <cstdint>
#include <initializer_list>

#include <emulator/audio.hpp>
#include <emulator/interface.hpp>
#include <emulator/platform.hpp>
#include <frontend/filter/filter.hpp>
#include <frontend/input/hotkeys.hpp>
#include <kestrin/audio.hpp>
#include <kestrin/input.hpp>
#include <kestrin/video.hpp>
#include <frontend/program/game-database.hpp>
#include <frontend/program/game-records.hpp>
#include <frontend/program/hotkey-host.hpp>
#include <frontend/program/input-host.hpp>
#include <frontend/program/paths.hpp>
#include <frontend/program/program-window.hpp>
#include <frontend/program/program-shell.hpp>
#include <frontend/program/runner-host.hpp>
#include <frontend/program/runner.hpp>
#include <frontend/program/save-report.hpp>
#include <frontend/program/snow.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/file-lock.hpp>
#include <molv/serializer.hpp>
#include <molv/function.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace BuiltinHotkeys {
enum class Action : uint32_t;
}

struct Program : Emulator::Platform {
  // The program's name and version, the About box's own.
  static auto productIdentity() -> molv::string;

  // Start-up: the command line's options and games.
  auto readArguments(const molv::vector<molv::string>& arguments) -> void;
  // Once, after the windows and the emulator object exist: the main window,
  // the drivers, the queued game, the main loop.
  auto create() -> void;
  // Once: closes the game, saves the settings, puts the drivers down and
  // ends the run loop. A second call does nothing; during an open or a
  // close (from one of its dialogs) the quit waits for it to stop.
  auto quit() -> void;

  // A key event of the keyboard hook: the built-in hotkeys (hotkeys.cpp).
  auto handleBuiltinHotkey(uint64_t key, bool fresh, bool shift, bool ctrl, bool alt) -> void;
  // A built-in hotkey would act on this keyboard key (the input driver's
  // name for it) with these modifiers.
  auto builtinShortcut(const molv::string& key, bool shift, bool ctrl, bool alt) -> bool;
  // An open, close or load runs, or the lock is held.
  auto busy() const -> bool { return lock != 0 || _busy != 0; }

  // Normal, paused or frame by frame: the menus show it, they and the
  // hotkeys change it. Leaving normal running drops the queued sound;
  // entering frame advance holds the next frame.
  auto runMode() const -> RunMode { return _runMode; }
  auto setRunMode(RunMode mode) -> void;

  // Full screen, or the main window in the foreground, as the window
  // last told; a change sets or clears UnfocusedMute.
  auto focused() const -> bool { return _focused; }
  auto setFocused(bool focus) -> void;
  // Both status labels, each set only when its text changed.
  auto updateStatus() -> void;

  // The drivers: (re)create one by the name in the settings, falling back
  // to "None" with an error over the parent window.
  auto updateVideoDriver() -> void;
  auto updateAudioDriver() -> void;
  auto updateInputDriver() -> void;
  auto updateVideoExclusive() -> void;
  auto updateVideoBlocking() -> void;
  auto updateVideoFlush() -> void;
  auto updateVideoMonitor() -> void;
  auto updateVideoFormat() -> void;
  auto updateVideoShader() -> void;
  auto updateAudioExclusive() -> void;
  auto updateAudioDevice() -> void;
  auto updateAudioFrequency() -> void;
  auto updateAudioLatency() -> void;
  auto updateAudioBlocking() -> void;
  auto updateAudioDynamic() -> void;
  auto updateAudioEffects() -> void;
  // The emulator's mixing rate from the frequency, the skew and the speed.
  auto mixingRate() -> double;
  static constexpr double MinimumMixingRate = 1000.0;
  // Audio queue levels between which pictures hurry with both syncs on.
  // Steering holds the queue of a 60 Hz display about a third full, just
  // above the low one: a frame late for its blank takes it below.
  static constexpr double LowLevel = 0.3;
  static constexpr double RecoveredLevel = 0.6;

  // The driver's full screen and the main window's borderless one exclude each other.
  auto toggleVideoFullScreen() -> void;
  auto togglePseudoFullScreen() -> void;
  auto exitVideoFullScreen() -> void;
  auto enterPseudoFullScreen() -> void;
  auto exitPseudoFullScreen() -> void;

  // Opening and closing games.
  auto openGame() -> void;
  auto closeGame() -> void;
  auto reset() -> void;
  auto saveMemory() -> void;
  auto verified() const -> bool;
  auto patched() const -> bool;

  // The platform.
  auto path(uint32_t id) -> molv::string override;
  auto open(uint32_t id, const molv::string& name, molv::vfs::file::mode mode, bool required = false)
    -> molv::shared_pointer<molv::vfs::file> override;
  auto load(uint32_t id, const molv::string& name, const molv::string& type,
            const molv::vector<molv::string>& options = {}) -> Load override;

  // The medium loaders, given a location; true when the record was filled.
  auto loadSuperFamicom(const molv::string& location) -> bool;
  auto loadGameBoy(const molv::string& location) -> bool;
  auto loadBSMemory(const molv::string& location) -> bool;
  auto loadSufamiTurboA(const molv::string& location) -> bool;
  auto loadSufamiTurboB(const molv::string& location) -> bool;
  // The bytes of a game file, or of the game inside a .zip or .7z.
  auto readGameFile(const molv::string& location) -> molv::vector<uint8_t>;
  // A patch found for the game is applied to image; true when it was.
  auto patchIPS(molv::vector<uint8_t>& image, const molv::string& location, uint64_t minimumSize) -> bool;
  auto patchBPS(molv::vector<uint8_t>& image, const molv::string& location, uint64_t minimumSize) -> bool;

  // The main loop: one pass (status, polls, one frame or idling).
  auto main() -> void;
  auto inactive() -> bool { return bindRunner().inactive(lock != 0); }
  auto rewindReset() -> void { runner.rewindReset(); }
  auto rewindMode(Runner::Rewind::Mode mode) -> void { runner.rewindMode(mode); }
  // The status-bar message. It stays 2 s; one that the status bar cannot
  // show whole stays as long as reading it takes (1.5 s and 60 ms a
  // character, at most 30 s), and while the pointer rests on it.
  auto showMessage(const molv::string& text) -> void;
  static auto messageLife(const molv::string& text, bool fits) -> uint64_t;
  // A path as the messages and message boxes write it (molv::Path::shown
  // from gameFolder()): a file beside the game by its name alone, one
  // further in from the game's folder, anything else (the game's folder
  // itself too) whole; the host's separators ("\\" on Windows).
  auto shownPath(const molv::string& path) const -> molv::string;
  // The folder of the game being opened or played (a game folder itself);
  // empty while there is none.
  auto gameFolder() const -> molv::string;
  // The message with its "|" places filled in order; texts put in are not
  // searched again, so a path holding "|" stays whole.
  static auto filled(const molv::string& message, std::initializer_list<molv::string> texts) -> molv::string;

  // Save states: quick slots, the undo and redo states, managed states.
  struct State {
    molv::string name;  // "Quick/Slot 3", "Managed/Boss"
    int64_t date = 0;   // seconds since 1970
  };
  // The first check of every state command: a game is loaded, or the user
  // is told that none is open.
  auto stateGameOpen() -> bool;
  auto saveState(const molv::string& name) -> bool;
  auto loadState(const molv::string& name) -> bool;
  auto saveUndoState() -> bool;
  auto saveRedoState() -> bool;
  // The whole entry; empty when there is none or it is not an entry.
  auto readState(const molv::string& name) -> molv::vector<uint8_t>;
  auto removeState(const molv::string& name) -> bool;
  // Removes every named state there is under one lock: the number removed.
  auto removeStates(const molv::vector<molv::string>& names) -> uint32_t;
  auto renameState(const molv::string& from, const molv::string& to) -> bool;
  auto availableStates(const molv::string& prefix) -> molv::vector<State>;
  auto hasState(const molv::string& name) -> bool;
  // The preview picture of an entry (256 x 240 16-bit values, low byte
  // first); empty when it has none or its sizes run past the entry.
  static auto statePreview(const molv::vector<uint8_t>& entry) -> molv::vector<uint8_t>;
  // The entry's preview as the last picture, until the core draws the next.
  auto showStatePreview(const molv::vector<uint8_t>& entry) -> void;
  // The folder (game folders) or the .vkz archive of the loaded game's states.
  auto statePath() const -> molv::string;
  auto gameLocation() const -> molv::string;

  // Controllers (input.cpp): the input manager's poll of the main loop,
  // and the core's reads and rumble through the mappings.
  auto pollInput() -> void;
  auto inputPoll(uint32_t port, uint32_t device, uint32_t input) -> int16_t override;
  auto inputRumble(uint32_t port, uint32_t device, uint32_t input, bool enable) -> void override;

  // Movies.
  struct Movie {
    enum Mode : uint32_t { Idle, Playing, Recording };
    Mode mode = Idle;
    molv::serializer start;  // empty: the movie starts from power-on
    molv::vector<uint16_t> log;
    uint64_t next = 0;  // playing: the first value not yet used
  } movie;
  auto setMovieMode(Movie::Mode mode) -> void;
  auto movieRecord(bool reset) -> void;
  auto moviePlay() -> void;
  auto movieStop() -> void;

  // Picture and sound output to the drivers (output.cpp).
  auto videoFrame(const uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height, uint32_t scale)
    -> void override;
  auto audioFrame(const double* samples, uint32_t channels) -> void override;
  auto selectFilter(uint32_t& width, uint32_t& height) -> Filter::RenderFunction;
  // The software filter in use, a row of Filter::list; the Filter menu shows
  // it and picks through setFilter, which stores its name as Video/Filter.
  auto filter() const -> uint32_t { return _filter; }
  auto setFilter(uint32_t index) -> void;
  auto viewportSize(uint32_t& outputWidth, uint32_t& outputHeight, uint32_t frameWidth, uint32_t frameHeight) -> void;
  auto showScalingInfo(uint32_t frameWidth, uint32_t frameHeight, uint32_t outputWidth, uint32_t outputHeight,
                       uint32_t viewportWidth, uint32_t viewportHeight) -> void;
  // Video/ScalingInfo from the Output menu: turned on, the next picture
  // tells its sizes though they be the ones told before; turned off, sizes
  // still on the status bar leave it.
  auto setScalingInfo(bool show) -> void;
  auto viewportRefresh() -> void;
  // The last picture again, as it was shown; nothing when there is none.
  auto viewportRepaint() -> void;
  // The viewport asked for its picture: the last one again, or black when
  // there is none; nothing while a pass's frames run (their own picture is
  // on its way) or from inside a paint's present.
  auto viewportPaint() -> void;
  auto viewportBlank() -> void;
  auto updateVideoPalette() -> void;
  auto updateVideoBlur() -> void;

  // Screenshots.
  auto captureScreenshot() -> bool;
  auto screenshotPath() -> molv::string;

  // The naming rule of a game's files, with the folders of the settings.
  auto storagePath(const molv::string& kind, const molv::string& location, const molv::string& extension) const
    -> molv::string;
  auto folders() const -> Storage::Folders;

  Emulator::Interface* emulator = nullptr;
  ProgramShell* shell = nullptr;
  // The driver front objects and the mixer; replaceable for tests.
  kestrin::Video* video = &kestrin::video;
  kestrin::Audio* audio = &kestrin::audio;
  kestrin::Input* input = &kestrin::input;
  Emulator::Audio* mixer = &Emulator::audio;
  ProgramInputHost inputHost{*this};
  ProgramHotkeyHost hotkeyHost{*this};
  ProgramRunnerHost runnerHost{*this};
  ProgramWindowState windowState{*this};

  GameRecords games;
  molv::vector<molv::string> gameQueue;
  // The game databases as last read, for every open that follows.
  GameDatabase::Cache databases;
  bool startFullScreen = false;
  bool resetDrivers = false;
  // Held while the program asks the user something: the main loop idles.
  uint32_t lock = 0;
  // An opened game's picture is stale until its first frame.
  bool hasFrame = false;
  bool hurried = false;  // pictures go out without waiting for the blank

  Runner runner;

  // The last picture the core handed over (its buffer, not a copy).
  struct Frame {
    const uint16_t* data = nullptr;
    uint32_t pitch = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t scale = 0;
  } lastFrame;
  molv::vector<uint16_t> loadedPicture;  // behind lastFrame after a state load
  molv::vector<uint32_t> palette;        // 32768 entries once built
  molv::vector<uint32_t> paletteDimmed;
  struct PaletteMade {
    uint32_t saturation = 0;
    uint32_t gamma = 0;
    uint32_t luminance = 0;
    bool deep = false;
    auto operator==(const PaletteMade&) const -> bool = default;
  } paletteMade;  // what the palette was built from
  molv::string frameRateText;
  // Reasons to send silence, one bit each.
  enum Mute : uint32_t {
    UserMute = 2,
    UnfocusedMute = 4,
    FastForwardMute = Hotkeys::FastForwardMute,
    RewindMute = Hotkeys::RewindMute,
  };
  uint32_t mute = 0;
  molv::string statusMessage;
  uint64_t statusTime = 0;     // milliseconds, when the message was shown
  uint64_t statusLife = 2000;  // milliseconds it stays
  bool quitRequested = false;

  // Writes a screenshot: height rows of width pixels, 3 bytes each (red,
  // green, blue), to a new PNG file at path; true when written. Set by the
  // front end (empty: screenshots fail).
  molv::function<bool(const molv::vector<uint8_t>&, uint32_t, uint32_t, const molv::string&)> writePng;

private:
  auto builtinAction(uint64_t key, bool fresh, bool shift, bool ctrl, bool alt) -> BuiltinHotkeys::Action;
  auto translate(const char* key) -> molv::string;
  // A controller value through the movie: logged while recording, the
  // logged one while playing.
  auto movieInput(int16_t value) -> int16_t;
  // The movie file dialogs start beside the game; name is the file name
  // offered.
  auto movieDialog(const char* title, const molv::string& name = {}) -> ProgramShell::FileDialog;
  // The settings file's trouble of the last load or save, in a message box.
  auto settingsWarning() -> void;
  auto pushCoreOptions() -> void;
  struct Medium;
  // The media table row of a medium id; null for another id.
  static auto medium(uint32_t id) -> const Medium*;
  // The common loader steps up to the manifest; false for an image too small.
  auto readMedium(const Medium& medium, GameRecords::Game& record, const molv::string& location,
                  molv::vector<uint8_t>& image, molv::string& manifest) -> bool;
  auto lookUp(const molv::string& digest, const Medium& medium, molv::string& manifest) -> bool;
  auto slotMedium(GameRecords::Game& record, molv::vector<uint8_t>& program, const Medium& medium,
                  const molv::string& location) -> bool;
  auto firmwareFile(const GameRecords::SuperFamicomGame& record, const char* kind, const char* architecture,
                    const char* suffix) const -> molv::shared_pointer<molv::vfs::file>;
  auto openFolderFile(const molv::string& location, const molv::string& name, molv::vfs::file::mode mode)
    -> molv::shared_pointer<molv::vfs::file>;
  auto openSuperFamicomFile(const molv::string& name, molv::vfs::file::mode mode)
    -> molv::shared_pointer<molv::vfs::file>;
  // A disk file of the game; a write is watched until its last handle goes.
  auto disk(const molv::string& path, molv::vfs::file::mode mode) -> molv::shared_pointer<molv::vfs::file>;
  auto saveWritten(const molv::string& name, bool whole) -> void;

  struct FrameRate {
    uint32_t frames = 0;
    int64_t second = 0;
  } _frameRate;
  // The sizes last told; empty text: none since the item was turned on or
  // the game opened.
  struct ScalingInfo {
    uint32_t values[6] = {};
    OutputMode mode = OutputMode::Center;
    molv::string text;
  } _scalingInfo;
  SnowField _snow;
  bool _shownIdle = false;  // the last picture came from viewportRefresh
  bool _painting = false;
  uint32_t _filter = 0;
  RunMode _runMode = RunMode::Normal;
  bool _focused = true;
  uint32_t _hush = 0;  // the undo and redo saves show no message
  uint32_t _busy = 0;  // opens, closes and loads under way
  auto endRun() -> void;
  auto openQueued() -> void;
  auto closeLoaded() -> void;
  bool _openCancelled = false;  // the user declined the last open
  bool _openReported = false;   // the last open's failure has been told
  // The Super Famicom dialog ahead of the load, its choice queued; false
  // when the user cancelled.
  auto chooseGame() -> bool;
  // Every queued location is checked; the first problem is told and false
  // returned.
  auto checkQueuedGames() -> bool;
  auto checkGame(const molv::string& location, uint64_t minimumSize) -> bool;
  // A Game Boy game offered as the console's cartridge is refused with a
  // word on the Super Game Boy; true when it was.
  auto isGameBoyCartridge(const molv::string& location) -> bool;
  // The games the checks decoded (from .7z archives), for the load that
  // follows; dropped when the open ends.
  struct CheckedImage {
    molv::string location;
    molv::vector<uint8_t> image;
  };
  molv::vector<CheckedImage> _checked;
  auto reportOpenFailure(const char* key, const molv::string& location) -> void;
  // A file of the game that stands where it is looked for but cannot be
  // read (a pipe, a device): passed over, and said.
  auto reportUnreadable(const molv::string& path) -> void;
  static auto queuedLocation(const molv::string& entry) -> molv::string;
  auto gameDialog(const Medium& medium, const molv::vector<molv::string>& options) -> ProgramShell::Choice;
  molv::string _statusLeft, _statusRight;
  bool _messageCut = false;  // the status bar could not show the message whole
  SaveReport _saves;
  // The driver's value when the setting is not among the offered ones.
  template<typename T> static auto offered(T& setting, const molv::vector<T>& list, const T& current) -> void;
  auto driverError(const char* key, const molv::string& name) -> void;
  auto writeArchive(const molv::string& path, const molv::vector<struct ArchiveMember>& members) -> bool;
  // The lock of the state archive at path between program instances, on
  // the shell's clock; busy is told to the user, and so is a writer's lock
  // file that cannot be used.
  auto lockStates(molv::file_lock& lock, const molv::string& path, bool exclusive, bool create, const molv::string& name)
    -> molv::file_lock::result;
  // A state's name as its messages show it: the name within its category,
  // a quick slot's "Slot" translated.
  auto stateTitle(const molv::string& name) -> molv::string;
  // The entry from the archive or folder at path, read without the lock.
  auto readEntry(const molv::string& path, const molv::string& name) -> molv::vector<uint8_t>;
  // A hidden undo or redo save showed what must stay on the status bar.
  bool _stateNotice = false;
  auto renderFrame(const uint16_t* data, uint32_t pitch, uint32_t width, uint32_t height, uint32_t scale,
                   const uint32_t* colors, bool snow) -> void;

  auto bindRunner() -> Runner&;
  // The windows are there before the program does anything.
  auto ui() -> ProgramShell& { return *shell; }
};

extern Program program;

// The full path of a data file: beside the program when it is there, else
// in "tarquil/" of the local application data when it is there, else in
// "tarquil/" of the roaming application data (made when missing).
auto locate(const molv::string& name) -> molv::string;

// The three folders locate looks in, each ending in "/"; replaceable for tests.
struct DataFolders {
  molv::function<molv::string()> program;
  molv::function<molv::string()> local;
  molv::function<molv::string()> roaming;
};
extern DataFolders dataFolders;

// A name a game folder's manifest may make us open: no way out of the folder
// ("..", "\", ":", a leading "/", control bytes).
auto safeFolderName(const molv::string& name) -> bool;
