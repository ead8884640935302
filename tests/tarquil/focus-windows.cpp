// The focus as tarquil.exe meets it: another program's window brought to
// the front takes it, the chosen defocus policy pauses the game or lets it
// run, and the window brought back resumes it. Whether the game runs is
// read from the screen: its backdrop changes colour every 16 frames.

#include <gtest/gtest.h>

#include <windows.h>

#include "screen-session.hpp"

namespace {

using namespace screen;

struct Focus : OnScreen {
  Focus() { driver = {"GDI", "None"}; }
};

TEST_F(Focus, AnotherWindowInFrontPausesOrNotAsChosenAndComingBackResumes) {
  struct Case { const char* defocus; bool runs; } cases[] = {{"Pause", false}, {"Allow", true}};
  for(auto& c : cases) {
    SCOPED_TRACE(c.defocus);
    ASSERT_NO_FATAL_FAILURE(play(std::string("Input\n  Defocus: ") + c.defocus + "\n"));
    ASSERT_TRUE(running());
    HWND other = otherInFront();
    if(c.runs) EXPECT_TRUE(running());
    else EXPECT_TRUE(paused());
    foreground();
    EXPECT_TRUE(running());
    DestroyWindow(other);
    quit();
  }
}

}
