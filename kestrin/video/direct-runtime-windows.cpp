#include <kestrin/video/direct-runtime.hpp>

#include <kestrin/wine.hpp>

#include <vector>

namespace kestrin::DirectRuntime {

namespace {

// wined3d reads its options once, as it loads, through ucrtbase's copy of
// the environment: a copy made when ucrtbase itself loaded is set too.
auto drawOnCallingThread() -> void {
  if(!underWine()) return;
  std::vector<char> current(GetEnvironmentVariableA("WINE_D3D_CONFIG", nullptr, 0) + 1, '\0');
  DWORD length = current.size() > 1 ? GetEnvironmentVariableA("WINE_D3D_CONFIG", current.data(), DWORD(current.size())) : 0;
  std::string given(current.data(), length < current.size() ? length : 0);
  std::string wanted = withCallingThread(given);
  if(wanted == given) return;
  SetEnvironmentVariableA("WINE_D3D_CONFIG", wanted.c_str());
  using Put = int(__cdecl*)(const char*, const char*);
  if(HMODULE crt = GetModuleHandleW(L"ucrtbase.dll")) {
    if(auto put = (Put)(void*)GetProcAddress(crt, "_putenv_s")) put("WINE_D3D_CONFIG", wanted.c_str());
  }
}

// Loaded once and kept for the process: a device's objects outlive no
// unload, and wined3d keeps its options from the first load.
auto library(const wchar_t* name) -> HMODULE {
  static const bool told = (drawOnCallingThread(), true);
  (void)told;
  return LoadLibraryW(name);
}

}

auto createDirect3D9() -> IDirect3D9* {
  static HMODULE module = library(L"d3d9.dll");
  using Create = IDirect3D9*(WINAPI*)(UINT);
  auto create = module ? (Create)(void*)GetProcAddress(module, "Direct3DCreate9") : nullptr;
  return create ? create(D3D_SDK_VERSION) : nullptr;
}

auto createDirectDraw(IDirectDraw** made) -> HRESULT {
  *made = nullptr;
  static HMODULE module = library(L"ddraw.dll");
  using Create = HRESULT(WINAPI*)(GUID*, IDirectDraw**, IUnknown*);
  auto create = module ? (Create)(void*)GetProcAddress(module, "DirectDrawCreate") : nullptr;
  return create ? create(nullptr, made, nullptr) : E_NOINTERFACE;
}

}
