/*
 * Implements the DirectInput COM interfaces in memory, so a driver can be run against controllers
 * that a test describes in plain fields. Control goes from FakeDirectInput, which lists its
 * devices and hands them out by index, to FakeDevice, which answers setup, polling and state
 * reads, and on to the FakeEffect it contains. Script fields are read at the moment of each call,
 * so a test can change state or switch on a failure between two polls. Many of the methods without
 * a script answer E_NOTIMPL.
 */
#pragma once

// DirectInput objects for the joypad tests (this machine has no pads): a
// DirectInput object that lists scripted controllers, and devices whose
// state, ranges, path, actuators and failures the test sets. Reference
// counts, acquisition and effect calls are recorded, nothing is freed.

#include <windows.h>
// This has to come before dinput.h, which chooses the interfaces it declares by this value.
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <string>
#include <vector>

// The force feedback effect of one FakeDevice. It remembers the arguments of the latest Start and
// counts starts and stops; it keeps no playing state, so a Stop without a Start is counted too.
struct FakeEffect : IDirectInputEffect {
  STDMETHOD_(HRESULT, QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHOD_(ULONG, AddRef)() override { return ++references; }
  STDMETHOD_(ULONG, Release)() override { return --references; }
  STDMETHOD(Initialize)(HINSTANCE, DWORD, REFGUID) override { return DI_OK; }
  STDMETHOD(GetEffectGuid)(LPGUID) override { return E_NOTIMPL; }
  STDMETHOD(GetParameters)(LPDIEFFECT, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(SetParameters)(LPCDIEFFECT, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(Start)(DWORD iterations, DWORD flags) override {
    starts++, startIterations = iterations, startFlags = flags;
    return DI_OK;
  }
  STDMETHOD(Stop)() override { stops++; return DI_OK; }
  STDMETHOD(GetEffectStatus)(LPDWORD) override { return E_NOTIMPL; }
  STDMETHOD(Download)() override { return DI_OK; }
  STDMETHOD(Unload)() override { return DI_OK; }
  STDMETHOD(Escape)(LPDIEFFESCAPE) override { return E_NOTIMPL; }

  // Starts at 1 for the reference that CreateEffect passes to its caller without calling AddRef.
  int references = 1;
  int starts = 0;
  int stops = 0;
  DWORD startIterations = 0;
  DWORD startFlags = ~0u;
};

// One scripted controller. It is a plain member or local of a test, and Release only counts down,
// so the records stay readable after the driver has let go. The object must outlive the driver's
// use of it.
struct FakeDevice : IDirectInputDevice8W {
  STDMETHOD_(HRESULT, QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHOD_(ULONG, AddRef)() override { return ++references; }
  STDMETHOD_(ULONG, Release)() override { return --references; }
  STDMETHOD(GetCapabilities)(LPDIDEVCAPS) override { return E_NOTIMPL; }
  STDMETHOD(EnumObjects)(LPDIENUMDEVICEOBJECTSCALLBACKW callback, LPVOID reference, DWORD flags) override {
    // The flags are compared as a whole, so a call that combines DIDFT_ABSAXIS with other bits
    // lists nothing and still returns DI_OK.
    if(flags == DIDFT_ABSAXIS) {
      for(DWORD n = 0; n < axes; n++) {
        DIDEVICEOBJECTINSTANCEW object{};
        object.dwSize = sizeof(object);
        // Every axis carries the same type GUID; only the offset and the instance number tell them
        // apart.
        object.guidType = GUID_XAxis;
        // Offsets follow DIJOYSTATE2, which begins with lX, lY, lZ, lRx, lRy and lRz as LONGs:
        // axis 5 is at byte 20, lRz.
        object.dwOfs = n * sizeof(LONG);
        // The instance number makes dwType a distinct object identifier, the kind that a property
        // call with DIPH_BYID names.
        object.dwType = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(n);
        if(callback(&object, reference) != DIENUM_CONTINUE) break;
      }
    } else if(flags == DIDFT_FFACTUATOR) {
      for(DWORD n = 0; n < actuators; n++) {
        DIDEVICEOBJECTINSTANCEW object{};
        object.dwSize = sizeof(object);
        object.dwOfs = n * sizeof(LONG);
        object.dwType = DIDFT_ABSAXIS | DIDFT_FFACTUATOR | DIDFT_MAKEINSTANCE(n);
        if(callback(&object, reference) != DIENUM_CONTINUE) break;
      }
    }
    return DI_OK;
  }
  STDMETHOD(GetProperty)(REFGUID property, LPDIPROPHEADER header) override {
    // The DIPROP_ names are small integers cast to GUID references, so a property is recognized by
    // its address. Comparing the contents would read memory that is not there.
    if(&property == &DIPROP_GUIDANDPATH) {
      if(header->dwSize != sizeof(DIPROPGUIDANDPATH) || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
      auto& guidPath = *(DIPROPGUIDANDPATH*)header;
      wcsncpy(guidPath.wszPath, path.c_str(), MAX_PATH - 1);
      return DI_OK;
    }
    if(&property == &DIPROP_RANGE) {
      // Refusing to answer is separate from refusing to set: with both switched on, the driver
      // learns nothing about the device's range.
      if(!answersRange) return DIERR_UNSUPPORTED;
      auto& range = *(DIPROPRANGE*)header;
      range.lMin = keptMinimum, range.lMax = keptMaximum;
      return DI_OK;
    }
    return DIERR_UNSUPPORTED;
  }
  STDMETHOD(SetProperty)(REFGUID property, LPCDIPROPHEADER header) override {
    if(&property == &DIPROP_RANGE) {
      auto& range = *(const DIPROPRANGE*)header;
      // A range has to be addressed to one object by its identifier; a request for the whole
      // device is rejected before it is counted.
      if(header->dwSize != sizeof(DIPROPRANGE) || header->dwHeaderSize != sizeof(DIPROPHEADER) || header->dwHow != DIPH_BYID) return DIERR_INVALIDPARAM;
      // Counted before the refusal, so a device that keeps its own range still shows how many axes
      // were tried.
      rangeCalls++;
      if(refusesRange) return DIERR_UNSUPPORTED;
      // Only the full signed 16-bit range is accepted. It is not stored, so GetProperty goes on
      // reporting keptMinimum and keptMaximum.
      if(range.lMin != -32768 || range.lMax != 32767) return DIERR_INVALIDPARAM;
      return DI_OK;
    }
    if(&property == &DIPROP_AUTOCENTER) {
      autoCenter = ((const DIPROPDWORD*)header)->dwData;
      return DI_OK;
    }
    return DIERR_UNSUPPORTED;
  }
  STDMETHOD(Acquire)() override { acquires++; return DI_OK; }
  STDMETHOD(Unacquire)() override { unacquires++; return DI_OK; }
  STDMETHOD(GetDeviceState)(DWORD size, LPVOID data) override {
    // Independent of pollFails: a device can fail its Poll and still deliver its state, or the
    // reverse.
    if(stateFails) return DIERR_INPUTLOST;
    // The size check holds the caller to the DIJOYSTATE2 layout, since the copy below writes that
    // many bytes.
    if(size != sizeof(DIJOYSTATE2)) return DIERR_INVALIDPARAM;
    memcpy(data, &state, sizeof(state));
    return DI_OK;
  }
  STDMETHOD(GetDeviceData)(DWORD, LPDIDEVICEOBJECTDATA, LPDWORD, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(SetDataFormat)(LPCDIDATAFORMAT format) override { dataFormat = format; return DI_OK; }
  STDMETHOD(SetEventNotification)(HANDLE) override { return E_NOTIMPL; }
  STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) override {
    cooperativeWindow = window, cooperativeFlags = flags;
    return DI_OK;
  }
  STDMETHOD(GetObjectInfo)(LPDIDEVICEOBJECTINSTANCEW, DWORD, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(GetDeviceInfo)(LPDIDEVICEINSTANCEW) override { return E_NOTIMPL; }
  STDMETHOD(RunControlPanel)(HWND, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(Initialize)(HINSTANCE, DWORD, REFGUID) override { return DI_OK; }
  STDMETHOD(CreateEffect)(REFGUID type, LPCDIEFFECT parameters, LPDIRECTINPUTEFFECT* effect, LPUNKNOWN) override {
    // Failed attempts count as well, so 0 means that no effect was ever asked for.
    effectCalls++;
    if(createEffectFails || !IsEqualGUID(type, GUID_ConstantForce)) return DIERR_UNSUPPORTED;
    // This copies the structure but not what its pointers refer to, which may be gone once the
    // call returns. The magnitude is therefore read out now, and only when the size says that the
    // parameters are a DICONSTANTFORCE.
    effectParameters = *parameters;
    if(parameters->cbTypeSpecificParams == sizeof(DICONSTANTFORCE)) {
      effectMagnitude = ((const DICONSTANTFORCE*)parameters->lpvTypeSpecificParams)->lMagnitude;
    }
    *effect = &theEffect;
    return DI_OK;
  }
  STDMETHOD(EnumEffects)(LPDIENUMEFFECTSCALLBACKW, LPVOID, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(GetEffectInfo)(LPDIEFFECTINFOW, REFGUID) override { return E_NOTIMPL; }
  STDMETHOD(GetForceFeedbackState)(LPDWORD) override { return E_NOTIMPL; }
  STDMETHOD(SendForceFeedbackCommand)(DWORD) override { return E_NOTIMPL; }
  STDMETHOD(EnumCreatedEffectObjects)(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(Escape)(LPDIEFFESCAPE) override { return E_NOTIMPL; }
  STDMETHOD(Poll)() override { polls++; return pollFails ? DIERR_NOTACQUIRED : DI_OK; }
  STDMETHOD(SendDeviceData)(DWORD, LPCDIDEVICEOBJECTDATA, LPDWORD, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(EnumEffectsInFile)(LPCWSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(WriteEffectToFile)(LPCWSTR, DWORD, LPDIFILEEFFECT, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(BuildActionMap)(LPDIACTIONFORMATW, LPCWSTR, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(SetActionMap)(LPDIACTIONFORMATW, LPCWSTR, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(GetImageInfo)(LPDIDEVICEIMAGEINFOHEADERW) override { return E_NOTIMPL; }

  FakeDevice() {
    memset(&state, 0, sizeof(state));
    // A centred hat is 0xffffffff; the 0 left by memset would mean that all four hats are pushed
    // up.
    for(auto& pov : state.rgdwPOV) pov = 0xffffffff;
  }

  // Script.
  uint16_t vendor = 0x1234;
  uint16_t product = 0x5678;
  std::wstring path = L"\\\\?\\hid#vid_1234&pid_5678#1";
  DWORD axes = 6;
  // With 0 the actuator enumeration never calls back, which is how a pad without force feedback
  // looks.
  DWORD actuators = 0;
  bool refusesRange = false;
  bool answersRange = true;
  // The range that GetProperty reports while answersRange is set.
  LONG keptMinimum = 0;
  LONG keptMaximum = 65535;
  bool createFails = false;
  bool createEffectFails = false;
  bool pollFails = false;
  bool stateFails = false;
  DIJOYSTATE2 state;

  // Record.
  int references = 0;
  int acquires = 0;
  int unacquires = 0;
  int polls = 0;
  int rangeCalls = 0;
  int effectCalls = 0;
  // ~0 stands for never set, which 0 could not do because it is DIPROPAUTOCENTER_OFF.
  DWORD autoCenter = ~0u;
  LPCDIDATAFORMAT dataFormat = nullptr;
  HWND cooperativeWindow = nullptr;
  DWORD cooperativeFlags = 0;
  DIEFFECT effectParameters{};
  LONG effectMagnitude = 0;
  FakeEffect theEffect;
};

// The root object. A device's index in the list travels in Data1 of its instance GUID, from
// EnumDevices through the driver and back into CreateDevice.
struct FakeDirectInput : IDirectInput8W {
  STDMETHOD_(HRESULT, QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHOD_(ULONG, AddRef)() override { return ++references; }
  STDMETHOD_(ULONG, Release)() override { return --references; }
  STDMETHOD(CreateDevice)(REFGUID instance, LPDIRECTINPUTDEVICE8W* device, LPUNKNOWN) override {
    // The bounds test comes first, so an unknown GUID is refused without indexing the list. A
    // refused call adds no reference.
    if(instance.Data1 >= devices.size() || devices[instance.Data1]->createFails) return DIERR_DEVICENOTREG;
    *device = devices[instance.Data1];
    (*device)->AddRef();
    return DI_OK;
  }
  STDMETHOD(EnumDevices)(DWORD type, LPDIENUMDEVICESCALLBACKW callback, LPVOID reference, DWORD flags) override {
    enumType = type, enumFlags = flags;
    for(DWORD n = 0; n < devices.size(); n++) {
      DIDEVICEINSTANCEW instance{};
      instance.dwSize = sizeof(instance);
      instance.guidInstance.Data1 = n;
      // The product GUID holds the vendor in its low word and the product in its high word: 0x1234
      // and 0x5678 give 0x56781234.
      instance.guidProduct.Data1 = devices[n]->vendor | DWORD(devices[n]->product) << 16;
      instance.dwDevType = DI8DEVTYPE_GAMEPAD;
      if(callback(&instance, reference) != DIENUM_CONTINUE) break;
    }
    return DI_OK;
  }
  STDMETHOD(GetDeviceStatus)(REFGUID) override { return DI_OK; }
  STDMETHOD(RunControlPanel)(HWND, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(Initialize)(HINSTANCE, DWORD) override { return DI_OK; }
  STDMETHOD(FindDevice)(REFGUID, LPCWSTR, LPGUID) override { return E_NOTIMPL; }
  STDMETHOD(EnumDevicesBySemantics)(LPCWSTR, LPDIACTIONFORMATW, LPDIENUMDEVICESBYSEMANTICSCBW, LPVOID, DWORD) override { return E_NOTIMPL; }
  STDMETHOD(ConfigureDevices)(LPDICONFIGUREDEVICESCALLBACK, LPDICONFIGUREDEVICESPARAMSW, DWORD, LPVOID) override { return E_NOTIMPL; }

  // Borrowed pointers. Reordering the list between enumeration and creation would make an index
  // open another device.
  std::vector<FakeDevice*> devices;
  int references = 0;
  DWORD enumType = 0;
  DWORD enumFlags = 0;
};
