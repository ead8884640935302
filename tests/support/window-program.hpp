#pragma once

// The program of this process with its windows built, for the tests that
// drive them under Wine: the start every such test shares, the run loop's
// passes, and menu texts read back from the native menu bar.

#include <windows.h>

#include <string>

#include <frontend/presentation/presentation-windows.hpp>
#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <halvex/windows/backend.hpp>
#include <shellkit/localisation.hpp>
#include <superfamicom/interface/interface.hpp>

namespace windowprogram {

inline auto menuString(HMENU menu, int position) -> std::wstring {
  wchar_t text[256] = {};
  GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
  return text;
}

// The program started as the front end's main starts it, but on a fresh
// settings file at the location, the GDI video driver, no sound and the
// named input driver; prepare sets what the test needs before the windows
// are built.
template<typename F> auto start(const std::string& location, const char* inputDriver, F prepare) -> Presentation* {
  shellkit::initializeLocalization();
  DeleteFileA(location.c_str());
  settings.locate = locate;
  settings.location = location.c_str();
  settings.video.driver = "GDI";
  settings.audio.driver = "None";
  settings.input.driver = inputDriver;
  prepare();
  halvex::setBackend(&halvex::windowsBackend());
  auto presentation = new Presentation(program);
  program.emulator = new SuperFamicom::Interface;
  program.shell = presentation;
  program.create();
  return presentation;
}

// The run loop's passes until the condition holds or the time is up.
template<typename F> auto pumpUntil(F condition, int milliseconds) -> bool {
  for(auto end = GetTickCount() + milliseconds; GetTickCount() < DWORD(end);) {
    halvex::Application::processEvents();
    program.main();
    if(condition()) return true;
  }
  return condition();
}

inline auto pump(int milliseconds) -> void { pumpUntil([] { return false; }, milliseconds); }

}
