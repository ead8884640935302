// A pipe or a device where the program looks for a file of the game: every
// loader gives up at once with its message, and nothing is written over it.

#include "running.hpp"

#include <molv/path.hpp>

#include "../molv/no-file.hpp"

namespace {

using namespace tarquil::test;
using Mode = molv::vfs::file::mode;

struct NoFiles : RunningGame {
  auto said(const std::string& text) -> bool {
    for(auto* list : {&shell.errors, &shell.messages}) {
      if(std::find(list->begin(), list->end(), text) != list->end()) return true;
    }
    return false;
  }
  auto everything() -> std::string {
    std::string text;
    for(auto* list : {&shell.errors, &shell.messages}) {
      for(auto& line : *list) text += line + " | ";
    }
    return text;
  }
  // A file of the game is named alone; the game itself, with no game
  // there yet, by its whole path.
  auto unreadable(const char* name) -> std::string { return std::string("Program.Open.Unreadable: ") + name; }
  auto unreadableWhole(const char* name) -> std::string {
    return std::string("Program.Open.Unreadable: ") + molv::Path::shown(at(name)).data();
  }
};

struct Loader {
  const char* what;
  const char* file;        // what stands in the scratch folder in place of a file
  bool openFirst;          // the game runs before the loader is asked
  std::function<void()> act;
  std::function<std::string()> message;
  bool opens;              // the game runs afterwards
};

TEST_F(NoFiles, EachLoaderGivesUpAtOnceWithItsMessage) {
  auto load = [this] {
    put("Counter.sfc", counterGame());
    program.gameQueue.append(molv::string{"Auto;", at("Counter.sfc")});
    program.openGame();
  };
  auto unreadable = [this](const char* name) { return [this, name] { return NoFiles::unreadable(name); }; };
  auto text = [](const char* line) { return [line] { return std::string(line); }; };
  const Loader loaders[] = {
    {"the game image", "Counter.sfc", false,
     [this] {
       program.gameQueue.append(molv::string{"Auto;", at("Counter.sfc")});
       program.openGame();
     },
     [this] { return unreadableWhole("Counter.sfc"); }, false},
    {"its IPS patch", "Counter.ips", false, load, unreadable("Counter.ips"), true},
    {"its BPS patch", "Counter.bps", false, load, unreadable("Counter.bps"), true},
    {"its manifest", "Counter.qel", false, load, unreadable("Counter.qel"), true},
    {"its save RAM, read", "Counter.srm", true, [] { program.open(1, "save.ram", Mode::read); },
     unreadable("Counter.srm"), true},
    {"its save RAM, written", "Counter.srm", true,
     [] {
       if(auto file = program.open(1, "save.ram", Mode::write)) file->write(1);
     },
     text("Unable to write [Counter.srm] to disk"), true},
    {"its state archive, loaded", "Counter.vkz", true, [] { program.loadState("Quick/Slot 1"); },
     text("[Slot 1] not loaded: the state archive Counter.vkz is damaged"), true},
    {"its state archive, saved", "Counter.vkz", true, [] { program.saveState("Quick/Slot 1"); },
     text("Unable to write [Slot 1] to disk"), true},
    {"a movie, played", "run.vkv", true,
     [this] {
       shell.openPath = at("run.vkv");
       program.moviePlay();
     },
     text("Movie format is not supported"), true},
    {"a movie, recorded", "run.vkv", true,
     [this] {
       program.movieRecord(false);
       passes(2);
       shell.savePath = at("run.vkv");
       program.movieStop();
     },
     text("Movie could not be recorded"), true},
  };
  for(auto kind : {NoFile::Pipe, NoFile::Device}) {
    for(auto& loader : loaders) {
      SCOPED_TRACE(std::string(loader.what) + ", " + noFileName(kind));
      if(console.loaded()) program.closeGame();
      std::filesystem::remove_all(std::string(at().data()));
      folder("");
      if(loader.openFirst) {
        load();
        ASSERT_TRUE(console.loaded());
      }
      std::string path = at(loader.file).data();
      ASSERT_TRUE(makeNoFile(path, kind));
      shell.errors.clear();
      shell.messages.clear();
      ASSERT_TRUE(returnsAtOnce([&] { loader.act(); }, {path})) << "waits on the file";
      EXPECT_TRUE(said(loader.message())) << everything();
      EXPECT_EQ(console.loaded(), loader.opens);
      EXPECT_TRUE(stillNoFile(path, kind));
      // Nothing beside it either: no temporary, no file moved aside.
      for(auto& entry : std::filesystem::directory_iterator(std::string(at().data()))) {
        auto name = entry.path().filename().string();
        EXPECT_TRUE(name.find(".bad") == std::string::npos && name.find(".tmp") == std::string::npos) << name;
      }
    }
  }
}

}
