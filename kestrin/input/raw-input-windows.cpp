/*
 * Runs one background thread with a window of its own that receives keyboard and mouse input and
 * passes it to the installed callbacks. The first start creates the thread and waits until it has
 * listed the devices and registered for input. From then on each WM_INPUT message is read, checked
 * for length and dispatched under the lock that the keyboard and mouse parts also take to install
 * callbacks and read their state.
 */
#include <kestrin/input/raw-input.hpp>

#include <molv/utf16.hpp>

#include <cstring>
#include <new>

namespace kestrin {

RawInput rawInput;

auto RawInput::threadEntry(void*) -> DWORD WINAPI {
  rawInput.main();
  return 0;
}

auto RawInput::start() -> bool {
  if(!initialized) {
    initialized = true;
    InitializeCriticalSection(&section);
    HANDLE thread = CreateThread(nullptr, 0, threadEntry, nullptr, 0, nullptr);
    if(!thread) {
      // Undone completely, so a later start can try again from the beginning.
      DeleteCriticalSection(&section);
      initialized = false;
      return false;
    }
    running = true;
    // Closes only the handle; the thread runs on.
    CloseHandle(thread);
  }
  // Taking the lock also publishes the device list to this thread.
  DWORD started = GetTickCount();
  // Later calls also come through here and return as soon as ready is set. After a timeout another
  // call waits again without making a second thread. The unsigned difference survives the tick
  // count's wrap: from 0xfffffff0 to 0x10 is 32 milliseconds.
  while(true) {
    lock();
    bool isReady = ready;
    unlock();
    if(isReady) return true;
    if(GetTickCount() - started >= StartTimeout) return false;
    Sleep(1);
  }
}

auto RawInput::main() -> void {
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = module;
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)(uintptr_t)COLOR_WINDOW;
  windowClass.lpszClassName = L"RawInputClass";
  RegisterClassW(&windowClass);
  // Created on this thread because a window's messages go to the thread that made it. It is never
  // shown.
  hwnd = CreateWindowW(L"RawInputClass", L"RawInputClass", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, module, nullptr);

  scanDevices();

  RAWINPUTDEVICE targets[2]{};
  targets[0].usUsagePage = 1;
  targets[0].usUsage = 6;  // keyboard
  // Delivers input even while another program is in the foreground, which requires a target
  // window.
  targets[0].dwFlags = RIDEV_INPUTSINK;
  targets[0].hwndTarget = hwnd;
  targets[1].usUsagePage = 1;
  targets[1].usUsage = 2;  // mouse
  targets[1].dwFlags = RIDEV_INPUTSINK;
  targets[1].hwndTarget = hwnd;
  RegisterRawInputDevices(targets, 2, sizeof(RAWINPUTDEVICE));

  // Set last, so whoever sees ready also finds the device list filled and the registration
  // attempted.
  lock();
  ready = true;
  unlock();

  MSG message;
  while(GetMessageW(&message, hwnd, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Without a window GetMessageW fails at once; keep the thread parked.
  while(true) Sleep(INFINITE);
}

auto RawInput::scanDevices() -> void {
  devices.reset();
  UINT count = 0;
  if(GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)) == (UINT)-1 || count == 0) return;
  molv::vector<RAWINPUTDEVICELIST> list;
  list.resize(count);
  // The list may have changed since the count was taken, so the loop below is bounded by both the
  // returned number and the allocated size.
  UINT listed = GetRawInputDeviceList(list.data(), &count, sizeof(RAWINPUTDEVICELIST));
  if(listed == (UINT)-1) return;

  static wchar_t name[4096];
  for(UINT n = 0; n < listed && n < list.size(); n++) {
    Device device;
    device.handle = list[n].hDevice;
    UINT capacity = 4096;
    name[0] = 0;
    // A device whose name cannot be read stays in the list with an empty path; one whose info
    // cannot be read is skipped.
    if(GetRawInputDeviceInfoW(device.handle, RIDI_DEVICENAME, name, &capacity) == (UINT)-1) name[0] = 0;
    name[4095] = 0;
    device.path = molv::utf8_text(name).buffer;

    RID_DEVICE_INFO info{};
    info.cbSize = sizeof(info);
    UINT size = sizeof(info);
    if(GetRawInputDeviceInfoW(device.handle, RIDI_DEVICEINFO, &info, &size) == (UINT)-1) continue;

    if(info.dwType == RIM_TYPEKEYBOARD) {
      // The same IDs the keyboard part gives its HID device; the mouse branch likewise matches the
      // mouse part.
      device.type = 0, device.vendorID = 0, device.productID = 1;
    } else if(info.dwType == RIM_TYPEMOUSE) {
      device.type = 1, device.vendorID = 0, device.productID = 2;
    } else if(info.dwType == RIM_TYPEHID && info.hid.usUsagePage == 1 && (info.hid.usUsage == 4 || info.hid.usUsage == 5)) {
      device.type = 2;
      device.vendorID = uint16_t(info.hid.dwVendorId);
      device.productID = uint16_t(info.hid.dwProductId);
      // XInput-class controllers have IG_ in their device path; the DirectInput part tells them
      // apart through this list.
      device.isXInputDevice = (bool)device.path.find("IG_");
    } else {
      continue;
    }
    devices.append(device);
  }
}

auto RawInput::dispatch(RAWINPUT* record) -> void {
  // Held through the callback, so once a part has cleared its callback under the lock, no call
  // into it is still running.
  lock();
  if(record->header.dwType == RIM_TYPEKEYBOARD) {
    if(updateKeyboard) updateKeyboard(record);
  } else if(record->header.dwType == RIM_TYPEMOUSE) {
    if(updateMouse) updateMouse(record);
  }
  unlock();
}

auto RawInput::windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT CALLBACK {
  if(message != WM_INPUT) return DefWindowProcW(hwnd, message, wparam, lparam);

  UINT size = 0;
  // With no buffer the call returns 0 and only reports the size needed.
  if(GetRawInputData((HRAWINPUT)lparam, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) != 0 || size < sizeof(RAWINPUTHEADER)) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  // Room for the largest record we read, so a short one cannot be overread.
  UINT room = size > sizeof(RAWINPUT) ? size : sizeof(RAWINPUT);
  auto buffer = new (std::nothrow) uint8_t[room];
  if(!buffer) return DefWindowProcW(hwnd, message, wparam, lparam);
  memset(buffer, 0, room);
  UINT read = GetRawInputData((HRAWINPUT)lparam, RID_INPUT, buffer, &size, sizeof(RAWINPUTHEADER));
  auto record = (RAWINPUT*)buffer;
  if(read != (UINT)-1 && read >= sizeof(RAWINPUTHEADER)) {
    // A record counts only if its whole body arrived. In a 64-bit build the header takes 24 bytes
    // and the keyboard body 16, so a keyboard record needs at least 40.
    UINT body = read - sizeof(RAWINPUTHEADER);
    bool whole = (record->header.dwType == RIM_TYPEKEYBOARD && body >= sizeof(RAWKEYBOARD))
              || (record->header.dwType == RIM_TYPEMOUSE && body >= sizeof(RAWMOUSE));
    if(whole) rawInput.dispatch(record);
  }
  // Must run before the buffer is freed, since record points into it.
  LRESULT result = DefRawInputProc(&record, 1, sizeof(RAWINPUTHEADER));
  delete[] buffer;
  return result;
}

}
