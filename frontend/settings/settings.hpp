#pragma once

// The front end's options: one typed field per settings key, kept in one
// qel document that is stored in the settings file. The document also
// carries entries that other units read and write as nodes (controller
// mappings, hotkeys, recent games, port devices); the binding leaves them
// alone and every save writes them back in place.

#include <cstdint>

#include <molv/markup.hpp>
#include <molv/string.hpp>

#include <frontend/settings/word-setting.hpp>

// "Video/Output": how the picture fills the viewport.
enum class OutputMode : uint8_t { Center, PixelPerfect, Scale, Stretch };
inline constexpr const char* OutputModeWords[] = {"Center", "Pixel-Perfect", "Scale", "Stretch"};
// "Input/Defocus": what an unfocused main window does with the game.
enum class Defocus : uint8_t { Pause, Block, Allow };
inline constexpr const char* DefocusWords[] = {"Pause", "Block", "Allow"};

// The folder settings of the paths panel: empty, or a folder ending in "/".
struct FolderSettings {
  molv::string games;
  molv::string patches;
  molv::string saves;
  molv::string cheats;
  molv::string states;
  molv::string screenshots;
};

struct Settings {
  static constexpr const char* FileName = "tarquil-settings.qel";

  Settings();

  // Reads the file at location (the default file when location is empty),
  // binds the fields from it, clamps every number to its range and saves.
  // A file that exists but cannot be read or parsed is never saved over:
  // it is moved aside to "<name>.bad" (and saving stays off when even that
  // fails); the fields keep their defaults and message() says what happened.
  // A document that starts empty that way, or because there was no file,
  // gets the default keyboard bindings.
  auto load() -> void;
  // Binds the fields into the document and writes it through a temporary
  // file that replaces the old one only when every byte reached the disk.
  // False, with the old file untouched, when the file could not be written.
  auto save() -> bool;
  // Saves as save() does when the document differs from what the file last
  // got (or the file could not be written then); true when nothing changed.
  auto saveChanges() -> bool;
  // The binding: load copies document values into fields, save the reverse.
  auto process(bool load) -> void;
  // Brings every numeric field into the range its controls can show.
  auto clamp() -> void;

  // The file that load and save use.
  auto filePath() const -> molv::string;
  // What the last load or save has to tell the user, once: a translation
  // key whose text holds "|" for the file's path. Taking it clears it; an
  // empty key means all went well.
  struct Message {
    molv::string key;
    molv::string path;
    // The English text, for when the translations lack the key.
    auto english() const -> molv::string;
  };
  auto takeMessage() -> Message;

  // The folder search of the program core that resolves the default file;
  // set before load, empty means the working folder.
  molv::string (*locate)(const molv::string& name) = nullptr;

  molv::Markup::Node document;
  molv::string location;

  struct Video {
    molv::string driver;
    bool exclusive = false;
    bool blocking = true;
    bool flush = false;
    molv::string monitor = "Primary";
    molv::string format = "Default";
    molv::string shader = "None";
    uint32_t luminance = 100;
    uint32_t saturation = 100;
    uint32_t gamma = 150;
    bool dimming = true;
    bool snow = false;
    WordSetting<OutputMode, OutputModeWords> output = "Pixel-Perfect";
    uint32_t multiplier = 2;
    // The main window's frame position as "x,y"; empty: centred.
    molv::string windowPosition;
    bool aspectCorrection = true;
    bool parInsteadOfAr = false;
    bool overscan = false;
    bool scalingInfo = false;
    bool blur = false;
    molv::string filter = "None";
  } video;

  struct Audio {
    molv::string driver;
    bool exclusive = false;
    molv::string device = "";
    bool blocking = true;
    bool dynamic = false;
    uint32_t frequency = 48000;
    uint32_t latency = 0;
    bool mute = false;
    bool muteUnfocused = false;
    int32_t skew = 0;
    uint32_t volume = 100;
    uint32_t balance = 50;
  } audio;

  struct Input {
    molv::string driver;
    uint32_t frequency = 5;
    WordSetting<Defocus, DefocusWords> defocus = "Pause";
    struct Turbo {
      uint32_t frequency = 4;
    } turbo;
    struct Hotkey {
      molv::string logic = "or";
    } hotkey;
  } input;

  struct BuiltinHotkeys {
    bool openGameCtrlO = true;
    bool closeGameCtrlW = true;
    bool closeGameCtrlF4 = true;
    bool fullScreenF11 = true;
    bool fullScreenAltEnter = true;
    bool pseudoFullScreenShiftEnter = true;
    bool takeScreenshotPrintScreen = true;
    bool takeScreenshotF9 = true;
    bool resetEmulationF5 = true;
    bool pauseEmulationPauseBreak = true;
  } builtinHotkeys;

  struct Path : FolderSettings {
    struct Recent {
      molv::string superFamicom;
      molv::string gameBoy;
      molv::string bsMemory;
      molv::string sufamiTurboA;
      molv::string sufamiTurboB;
    } recent;
  } path;

  struct FastForward {
    uint32_t frameSkip = 9;
    uint32_t limiter = 0;
    bool mute = false;
  } fastForward;

  struct Rewind {
    uint32_t frequency = 0;
    uint32_t length = 80;
    bool mute = false;
  } rewind;

  struct Emulator {
    bool warnOnUnverifiedGames = false;
    struct AutoSaveMemory {
      bool enable = true;
      uint32_t interval = 30;
    } autoSaveMemory;
    bool autoSaveStateOnUnload = false;
    bool autoLoadStateOnLoad = false;
    // The core options' defaults are those of the core-option table.
    struct Serialization {
      molv::string method = {};
    } serialization;
    struct RunAhead {
      uint32_t frames = 0;
    } runAhead;
    struct Hack {
      bool hotfixes = {};
      molv::string entropy = {};
      struct CPU {
        uint32_t overclock = {};
        bool fastMath = {};
      } cpu;
      struct PPU {
        bool fast = {};
        bool deinterlace = {};
        bool noSpriteLimit = {};
        bool noVRAMBlocking = {};
        struct Mode7 {
          uint32_t scale = {};
          bool perspective = {};
          bool supersample = {};
          bool mosaic = {};
        } mode7;
      } ppu;
      struct DSP {
        bool fast = {};
        bool cubic = {};
        bool echoShadow = {};
      } dsp;
      struct Coprocessor {
        bool delayedSync = {};
        bool preferHLE = {};
      } coprocessor;
      struct SA1 {
        uint32_t overclock = {};
      } sa1;
      struct SuperFX {
        uint32_t overclock = {};
      } superFX;
    } hack;
    struct Cheats {
      bool enable = true;
    } cheats;
  } emulator;

  struct General {
    bool statusBar = true;
    bool screenSaver = false;
    bool toolTips = true;
    bool crashed = false;
    bool nativeFileDialogs = true;
  } general;

  // Upper bound of "Video/Multiplier" before the monitors are known.
  static constexpr uint32_t MultiplierLimit = 32;

private:
  auto write(const molv::string& text) -> bool;

  Message _message;
  bool _saveBlocked = false;  // the file on disk could not be read: keep it
  molv::string _written;      // the text the file got last
};

extern Settings settings;

// The settings file named by the last "--settings=" argument; the default
// when there is none or it names nothing.
auto settingsLocation(const molv::vector<molv::string>& arguments, const molv::string& fallback) -> molv::string;
