#include <gtest/gtest.h>

#include <kestrin/video/direct-runtime.hpp>

namespace {

using kestrin::DirectRuntime::withCallingThread;

TEST(DirectRuntime, WinesDirect3DIsToldToDrawOnTheCallingThreadUnlessTheUserSaidOtherwise) {
  struct Case {
    const char* given;
    const char* wanted;
  };
  const Case cases[] = {
    {"", "csmt=0x0"},
    {"renderer=gl", "renderer=gl,csmt=0x0"},
    {"renderer=gl,VideoMemorySize=512", "renderer=gl,VideoMemorySize=512,csmt=0x0"},
    // The user's own choice stays, wherever it stands.
    {"csmt=0x1", "csmt=0x1"},
    {"renderer=gl, csmt=1", "renderer=gl, csmt=1"},
    {"csmt", "csmt"},
    // Names that only begin or end like it are others.
    {"csmtx=1", "csmtx=1,csmt=0x0"},
    {"nocsmt=1", "nocsmt=1,csmt=0x0"},
  };
  for(auto& c : cases) EXPECT_EQ(withCallingThread(c.given), c.wanted) << '"' << c.given << '"';
}

}
