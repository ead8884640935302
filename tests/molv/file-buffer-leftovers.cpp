// Temporary files of killed saves: the next save of the file removes the
// ones no writer holds any more, and nothing else.

#include <gtest/gtest.h>

#include <molv/file-buffer.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "scratch-folder.hpp"

using molv::file_buffer;
using molv::file_mode;
using tarquil::test::pattern;

namespace fs = std::filesystem;

namespace {

class AbandonedTemporary : public tarquil::test::ScratchFolder {
protected:
  // Every name in the scratch folder that begins "save.srm." and ends ".tmp".
  auto temporaries() -> std::vector<std::string> {
    std::vector<std::string> names;
    for(auto& entry : fs::directory_iterator(native(""))) {
      auto name = entry.path().filename().string();
      if(name.size() > 13 && name.rfind("save.srm.", 0) == 0 && name.substr(name.size() - 4) == ".tmp") names.push_back(name);
    }
    return names;
  }

  auto rewrite(const std::string& bytes) -> bool {
    file_buffer buffer;
    if(!buffer.open(at("save.srm"), file_mode::write)) return false;
    for(auto byte : bytes) buffer.write(uint8_t(byte));
    return buffer.close();
  }

  // A writer in a process of its own begins a rewrite of save.srm and is
  // killed once its temporary file is there: the file it leaves.
  auto killedWriter() -> std::string {
    auto before = temporaries().size();
#if defined(_WIN32)
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    auto program = fs::path(module).parent_path() / TEMPORARY_WRITER;
    std::wstring line = L"\"" + program.wstring() + L"\" \"" + native("save.srm").wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if(!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return {};
    waitForTemporary(before);
    TerminateProcess(process.hProcess, 9);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
#else
    auto child = ::fork();
    if(child < 0) return {};
    if(child == 0) {
      file_buffer buffer;
      if(!buffer.open(at("save.srm"), file_mode::write)) ::_exit(1);
      for(auto byte : pattern(5000)) buffer.write(uint8_t(byte));
      buffer.flush();
      for(;;) ::pause();
    }
    waitForTemporary(before);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
#endif
    auto names = temporaries();
    return names.size() == before + 1 ? names.back() : std::string{};
  }

  auto waitForTemporary(size_t before) -> void {
    for(uint32_t n = 0; n < 3000 && temporaries().size() == before; n++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

TEST_F(AbandonedTemporary, AKilledWritersTemporaryGoesWithTheNextSave) {
  put("save.srm", "old");
  auto left = killedWriter();
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(contents("save.srm"), "old");
  // A second killed save: both are gone after one save.
  ASSERT_FALSE(killedWriter().empty());
  ASSERT_EQ(temporaries().size(), 2u);
  ASSERT_TRUE(rewrite("new"));
  EXPECT_EQ(contents("save.srm"), "new");
  EXPECT_TRUE(temporaries().empty());
  EXPECT_EQ(entries(), 1u);
}

// A live writer beside a killed one: the save in between takes only the
// killed one's file, and the live writer's rename still lands afterwards.
TEST_F(AbandonedTemporary, ALiveWritersTemporaryStaysAndItsRenameLands) {
  put("save.srm", "old");
  ASSERT_FALSE(killedWriter().empty());
  file_buffer live;
  ASSERT_TRUE(live.open(at("save.srm"), file_mode::write));
  for(auto byte : pattern(9000)) live.write(uint8_t(byte));
  live.flush();
  ASSERT_EQ(temporaries().size(), 2u);

  ASSERT_TRUE(rewrite("between"));
  EXPECT_EQ(contents("save.srm"), "between");
  ASSERT_EQ(temporaries().size(), 1u);

  EXPECT_TRUE(live.close());
  EXPECT_EQ(contents("save.srm"), pattern(9000));
  EXPECT_TRUE(temporaries().empty());
}

// Only a plain file named exactly "<file>.<16 lower-case hex>.tmp" may go;
// an unheld one of that name does go, which shows the others were looked at.
TEST_F(AbandonedTemporary, NamesThatOnlyLookLikeATemporaryStay) {
  const char* similar[] = {
    "save.srm.0123456789ABCDEF.tmp",    // upper-case digits
    "save.srm.0123456789abcde.tmp",     // fifteen digits
    "save.srm.0123456789abcdef0.tmp",   // seventeen
    "save.srm.0123456789abcdeg.tmp",    // not a digit
    "save.srm.0123456789abcdef.tmp.1",  // something after
    "save.srm.1123456789abcdef.TMP",    // other digits: Windows takes the upper-case one above as this name
    "save.srm0123456789abcdef.tmp",     // no separating dot
    "xsave.srm.0123456789abcdef.tmp",   // another file's
    "ave.srm.0123456789abcdef.tmp",
    "save.srm.tmp.0123456789abcdef",
  };
  put("save.srm", "old");
  for(auto name : similar) put(name, name);
  put("save.srm.00000000000000ff.tmp", "abandoned");
  folder("save.srm.00000000000000aa.tmp");
  put("save.srm.00000000000000aa.tmp/inside", "kept");
#if !defined(_WIN32)
  // Wine makes no links: a link of the exact name is tried natively.
  put("victim", "someone else's");
  std::error_code error;
  fs::create_symlink(native("victim"), native("save.srm.00000000000000bb.tmp"), error);
  ASSERT_FALSE(error);
#endif

  ASSERT_TRUE(rewrite("new"));
  EXPECT_FALSE(present("save.srm.00000000000000ff.tmp"));
  for(auto name : similar) {
    SCOPED_TRACE(name);
    EXPECT_EQ(contents(name), name);
  }
  EXPECT_EQ(contents("save.srm.00000000000000aa.tmp/inside"), "kept");
#if !defined(_WIN32)
  EXPECT_TRUE(fs::is_symlink(native("save.srm.00000000000000bb.tmp")));
  EXPECT_EQ(contents("victim"), "someone else's");
#endif
  EXPECT_EQ(contents("save.srm"), "new");
}

}
