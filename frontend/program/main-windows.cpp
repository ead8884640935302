// The process entry: COM, Winsock, binary standard streams, the UTF-8
// command line; then the front end's main up to the run loop.

#include <winsock2.h>
#include <windows.h>
#include <objbase.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <halvex/windows/backend.hpp>
#include <molv/arguments.hpp>
#include <shellkit/keyboard-hook.hpp>
#include <shellkit/localisation.hpp>
#include <superfamicom/interface/interface.hpp>

#include <frontend/presentation/presentation-windows.hpp>

namespace {

auto handleBuiltinHotkey(uint64_t key, bool fresh, bool shift, bool ctrl, bool alt) -> void {
  program.handleBuiltinHotkey(key, fresh, shift, ctrl, alt);
}

auto frontEndMain(const molv::vector<molv::string>& arguments) -> bool {
  shellkit::initializeLocalization();
  settings.locate = locate;
  settings.location = locate(Settings::FileName);
  program.readArguments(arguments);
  settings.load();

  halvex::setBackend(&halvex::windowsBackend());
  halvex::Application::setName("velkor");
  halvex::Application::setScreenSaver(settings.general.screenSaver);
  halvex::Application::setToolTips(settings.general.toolTips);

  auto presentation = new Presentation(program);
  auto emulator = new SuperFamicom::Interface;
  program.emulator = emulator;
  program.shell = presentation;
  program.create();
  shellkit::installKeyboardHook(handleBuiltinHotkey);
  halvex::Application::run();

  // The run loop ends only through the program's quit, which has closed the
  // game and saved the settings: the process ends here, at once, with no
  // exit-time destructors.
  HANDLE self = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, GetCurrentProcessId());
  TerminateProcess(self ? self : GetCurrentProcess(), 0);
  return true;
}

}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CoInitialize(nullptr);
  WSADATA wsa;
  WSAStartup(0x0202, &wsa);
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  auto arguments = molv::commandLineArguments(0, nullptr);
  frontEndMain(arguments.arguments);
  return 0;
}
