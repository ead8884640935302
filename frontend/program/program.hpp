#pragma once

// Program: the front end's core object and the emulated system's host. It
// opens and closes games (the game queue, the media loaders, archives,
// patches, databases and heuristics), serves the core's file requests, and
// holds the records of the loaded game. Windows, dialogs, tools and drivers
// are reached through its shell.

#include <cstdint>

#include <emulator/interface.hpp>
#include <emulator/platform.hpp>
#include <frontend/program/game-records.hpp>
#include <frontend/program/paths.hpp>
#include <frontend/program/program-shell.hpp>
#include <molv/function.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

struct Program : Emulator::Platform {
  static constexpr const char* ProductIdentity = "tarquil 0.1";

  // Start-up: the command line's options and games.
  auto readArguments(const molv::vector<molv::string>& arguments) -> void;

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

  // The naming rule of a game's files, with the folders of the settings.
  auto storagePath(const molv::string& kind, const molv::string& location, const molv::string& extension) const
    -> molv::string;
  auto folders() const -> Storage::Folders;

  Emulator::Interface* emulator = nullptr;
  ProgramShell* shell = nullptr;

  GameRecords games;
  molv::vector<molv::string> gameQueue;
  bool startFullScreen = false;
  bool resetDrivers = false;
  // Held while the program asks the user something: the main loop idles.
  uint32_t lock = 0;
  // An opened game's picture is stale until its first frame.
  bool hasFrame = false;

private:
  auto translate(const char* key) -> molv::string;
  auto pushCoreOptions() -> void;
  struct Medium;
  // The media table row of a medium id; null for another id.
  static auto medium(uint32_t id) -> const Medium*;
  // The common loader steps up to the manifest; false for an image too small.
  auto readMedium(const Medium& medium, GameRecords::Game& record, const molv::string& location,
                  molv::vector<uint8_t>& image, molv::string& manifest) -> bool;
  auto lookUp(const molv::string& digest, const Medium& medium, molv::string& manifest) const -> bool;
  auto slotMedium(GameRecords::Game& record, molv::vector<uint8_t>& program, const Medium& medium,
                  const molv::string& location) -> bool;
  auto firmwareFile(const GameRecords::SuperFamicomGame& record, const char* kind, const char* architecture,
                    const char* suffix) const -> molv::shared_pointer<molv::vfs::file>;
  auto openFolderFile(const molv::string& location, const molv::string& name, molv::vfs::file::mode mode) const
    -> molv::shared_pointer<molv::vfs::file>;
  auto openSuperFamicomFile(const molv::string& name, molv::vfs::file::mode mode) const
    -> molv::shared_pointer<molv::vfs::file>;

  ProgramShell _quiet;
  auto ui() -> ProgramShell& { return shell ? *shell : _quiet; }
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
