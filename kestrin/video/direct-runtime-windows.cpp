#include <kestrin/video/direct-runtime.hpp>

#include <kestrin/wine.hpp>

#include <vector>

namespace kestrin::DirectRuntime {

auto withCallingThread(const std::string& given) -> std::string {
  for(size_t start = 0; start <= given.size();) {
    size_t end = given.find(',', start);
    if(end == std::string::npos) end = given.size();
    std::string entry = given.substr(start, end - start);
    size_t first = entry.find_first_not_of(' ');
    if(first != std::string::npos) entry = entry.substr(first);
    if(entry.compare(0, 4, "csmt") == 0 && (entry.size() == 4 || entry[4] == '=' || entry[4] == ' ')) return given;
    start = end + 1;
  }
  return given.empty() ? "csmt=0x0" : given + ",csmt=0x0";
}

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
