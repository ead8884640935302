#pragma once

// The program core driving the real console: a scratch folder for game
// files, databases and firmware, a shell that records what the user would
// have seen, and an interface that logs the core options it receives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/file.hpp>
#include <superfamicom/interface/interface.hpp>

#include "../molv/scratch-folder.hpp"
#include "quiet-shell.hpp"

namespace tarquil::test {

struct RecordingShell : QuietShell {
  auto translate(const molv::string& key) -> molv::string override {
    if(key == "Game.GameOpened") return "Game opened";
    if(key == "Game.VerifiedGameOpened") return "Verified game opened";
    if(key == "Game.AndPatchApplied") return "and patch applied";
    if(key == "Game.GameClosed") return "Game closed";
    if(key == "Program.Open.MissingRequiredData") return "Missing required data";
    if(key == "Common.Error") return "Error";
    if(key == "States.UnableToWriteToDisk") return "Unable to write [|] to disk";
    // The reasons a file is no game name it where "|" stands.
    if(key.beginsWith("Program.Open.") || key.beginsWith("Program.Database.")) return molv::string{key, ": |"};
    return key;
  }
  auto openGame(const GameDialog& dialog) -> Choice override {
    dialogs.push_back(dialog);
    return {dialogPath, "Auto"};
  }
  auto confirm(const molv::string& key) -> bool override {
    questions.push_back(key.data());
    return answer;
  }
  auto askYesNo(const molv::string&, const molv::string& caption) -> bool override {
    questions.push_back(caption.data());
    return false;
  }
  auto showError(const molv::string& text, const molv::string&) -> void override { errors.push_back(text.data()); }
  auto showMessage(const molv::string& text) -> void override { messages.push_back(text.data()); }
  auto gameOpened(const molv::string& title) -> void override { titles.push_back(title.data()); }
  auto addRecentGame(const molv::string& entry) -> void override { recent.push_back(entry.data()); }
  auto setStatusLeft(const molv::string& text) -> void override { statusLeft = text.data(); }

  std::vector<GameDialog> dialogs;
  molv::string dialogPath;
  bool answer = false;
  std::vector<std::string> questions, errors, messages, titles, recent;
  std::string statusLeft;
};

struct LoggingConsole : SuperFamicom::Interface {
  auto configure(const molv::string& name, const molv::string& value) -> bool override {
    options.push_back(std::string(name.data()) + "=" + value.data());
    return SuperFamicom::Interface::configure(name, value);
  }
  // Runs between the program's checks and the load it asks for.
  auto load() -> bool override {
    if(beforeLoad) beforeLoad();
    return SuperFamicom::Interface::load();
  }
  std::vector<std::string> options;
  std::function<void()> beforeLoad;
};

// The program as the core's platform, with the test's shell and console and
// its data folders in a scratch folder; unbind() puts everything back.
struct ProgramBinding {
  auto bind(ProgramShell& shell, SuperFamicom::Interface& console, const molv::string& root) -> void {
    program.games.reset();
    program.gameQueue.reset();
    program.statusMessage = {};  // a message of the test before would hide this one's status
    program.shell = &shell;
    program.emulator = &console;
    previous = Emulator::platform;
    Emulator::platform = &program;
    savedFolders = dataFolders;
    dataFolders.program = [root] { return root; };
    dataFolders.local = [root] { return molv::string{root, "local/"}; };
    dataFolders.roaming = [root] { return molv::string{root, "roaming/"}; };
  }
  auto unbind(SuperFamicom::Interface& console) -> void {
    if(console.loaded()) console.unload();
    program.games.reset();
    program.shell = nullptr;
    program.emulator = nullptr;
    Emulator::platform = previous;
    dataFolders = savedFolders;
  }

  Emulator::Platform* previous = nullptr;
  DataFolders savedFolders;
};

struct ProgramCore : ScratchFolder {
  RecordingShell shell;
  LoggingConsole console;
  ProgramBinding binding;

  void SetUp() override {
    ScratchFolder::SetUp();
    settings = Settings{};
    binding.bind(shell, console, at());
  }
  void TearDown() override {
    console.beforeLoad = nullptr;
    binding.unbind(console);
    ScratchFolder::TearDown();
  }

  static auto testdata(const char* path) -> std::string { return std::string(TARQUIL_TESTDATA) + "/" + path; }
  static auto readAll(const std::string& path) -> std::string {
    auto bytes = molv::file::read(path.c_str());
    return std::string((const char*)bytes.data(), bytes.size());
  }
  // The image as a chip cartridge whose firmware nobody has: the console
  // refuses it after the records are filled.
  static auto withoutFirmware(std::string image) -> std::string {
    std::string title = "2DAN MORITA SHOUGI";
    image.replace(0x7fc0, 21, title + std::string(21 - title.size(), ' '));
    image[0x7fd6] = char(0xf6);  // a chip cartridge
    image[0x7fbf] = 0x01;        // the chip: a uPD96050
    return image;
  }
  // game.7z, made by the archiver at test time, holding cputest.sfc, whose
  // bytes are returned; empty without the archiver.
  auto sevenZipGame() -> std::string {
    if(std::system("command -v 7zz >/dev/null 2>&1") != 0) return {};
    auto cputest = readAll(testdata("snes/cpu-spc-suite/cputest.sfc"));
    put("cputest.sfc", cputest);
    std::string command = "cd '" + std::string(at().data()) + "' && 7zz a -bd -y game.7z cputest.sfc >/dev/null";
    if(std::system(command.c_str()) != 0) ADD_FAILURE() << command;
    return cputest;
  }
  auto queue(const molv::string& location, const char* option = "Auto") -> void {
    program.gameQueue.append(molv::string{option, ";", location});
  }
};

}
