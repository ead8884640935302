#pragma once
// Helpers of the Windows driver tests: a front object that keeps the driver it
// built, so a test can look at the driver's own sizes, and COM set up for the
// test program's thread.

#include <windows.h>
#include <objbase.h>

#include <kestrin/audio.hpp>

namespace kestrin::test {

struct ProbeAudio : Audio {
  auto construct(const molv::string& name) -> AudioDriver* override { return made = Audio::construct(name); }
  template<typename T> auto as() -> T& { return *static_cast<T*>(made); }
  AudioDriver* made = nullptr;
};

// The program's main thread is a COM apartment, as the front end's is.
inline const bool comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));

}
