// The Direct3D 9 calls the program makes each frame, without any emulation:
// a window, a device, a dynamic texture locked with DISCARD and filled, a
// quad drawn with it, the raster status looked at, Present, and an event
// query issued after it and waited on. Run under Wine for a while and watch
// its resident memory (bench/direct3d9-frames.sh) to see whether Wine grows
// with these calls alone. The letters of the second argument leave calls
// out: l (no texture lock), d (no draw), q (no event query), r (no raster
// status), p (no Present); c presents with the copy swap effect, o waits
// for the blank in Present.
#include <d3d9.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
  struct Vertex { float x, y, z, rhw, u, v; };

  auto CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
    return DefWindowProcW(window, message, wparam, lparam);
  }

  auto now() -> double {
    LARGE_INTEGER count, rate;
    QueryPerformanceCounter(&count), QueryPerformanceFrequency(&rate);
    return double(count.QuadPart) / double(rate.QuadPart);
  }
}

auto main(int argc, char** argv) -> int {
  double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  const char* without = argc > 2 ? argv[2] : "";
  bool lock = !std::strchr(without, 'l'), query = !std::strchr(without, 'q');
  bool raster = !std::strchr(without, 'r'), show = !std::strchr(without, 'p');
  bool draw = !std::strchr(without, 'd');

  WNDCLASSW type{};
  type.lpfnWndProc = procedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"direct3d9-frames";
  RegisterClassW(&type);
  RECT area{0, 0, 512, 448};
  AdjustWindowRect(&area, WS_OVERLAPPEDWINDOW, false);
  HWND window = CreateWindowW(L"direct3d9-frames", L"direct3d9-frames", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
    0, 0, area.right - area.left, area.bottom - area.top, nullptr, nullptr, type.hInstance, nullptr);

  IDirect3D9* instance = Direct3DCreate9(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS presentation{};
  presentation.BackBufferCount = 1;
  presentation.SwapEffect = std::strchr(without, 'c') ? D3DSWAPEFFECT_COPY : D3DSWAPEFFECT_DISCARD;
  presentation.hDeviceWindow = window;
  presentation.Windowed = true;
  presentation.Flags = D3DPRESENTFLAG_VIDEO;
  presentation.PresentationInterval = std::strchr(without, 'o') ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice9* device = nullptr;
  if(!instance || FAILED(instance->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
       D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &presentation, &device))) {
    std::fprintf(stderr, "no Direct3D 9 device\n");
    return 1;
  }
  IDirect3DTexture9* texture = nullptr;
  IDirect3DVertexBuffer9* vertices = nullptr;
  IDirect3DQuery9* drawn = nullptr;
  device->CreateTexture(512, 512, 1, D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr);
  device->CreateVertexBuffer(sizeof(Vertex) * 4, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFVF_XYZRHW | D3DFVF_TEX1,
    D3DPOOL_DEFAULT, &vertices, nullptr);
  device->CreateQuery(D3DQUERYTYPE_EVENT, &drawn);
  if(!texture || !vertices || !drawn) {
    std::fprintf(stderr, "no texture, vertex buffer or query\n");
    return 1;
  }
  Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0, 0}, {511.5f, -0.5f, 0, 1, 0.5f, 0},
                    {-0.5f, 447.5f, 0, 1, 0, 0.4375f}, {511.5f, 447.5f, 0, 1, 0.5f, 0.4375f}};
  void* data = nullptr;
  if(SUCCEEDED(vertices->Lock(0, sizeof(quad), &data, 0))) std::memcpy(data, quad, sizeof(quad)), vertices->Unlock();
  device->SetRenderState(D3DRS_LIGHTING, false);
  device->SetRenderState(D3DRS_ZENABLE, false);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);

  double start = now(), next = start;
  unsigned frames = 0;
  bool issued = false;
  while(now() - start < seconds) {
    MSG message;
    while(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) TranslateMessage(&message), DispatchMessageW(&message);
    if(issued) {
      while(drawn->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) Sleep(1);
      issued = false;
    }
    if(lock) {
      IDirect3DSurface9* surface = nullptr;
      D3DLOCKED_RECT locked{};
      if(SUCCEEDED(texture->GetSurfaceLevel(0, &surface))) {
        if(SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_NOSYSLOCK | D3DLOCK_DISCARD))) {
          for(unsigned y = 0; y < 224; y++) std::memset((char*)locked.pBits + y * locked.Pitch, frames + y, 256 * 4);
          surface->UnlockRect();
        }
        surface->Release();
      }
    }
    if(draw) {
      device->BeginScene();
      device->SetStreamSource(0, vertices, 0, sizeof(Vertex));
      device->SetTexture(0, texture);
      device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
      device->EndScene();
    }
    // A steady 60 frames a second, the raster status looked at as the wait goes.
    next += 1.0 / 60;
    while(now() < next) {
      if(raster) {
        D3DRASTER_STATUS status{};
        device->GetRasterStatus(0, &status);
      }
      Sleep(1);
    }
    if(show) device->Present(nullptr, nullptr, nullptr, nullptr);
    if(query) issued = SUCCEEDED(drawn->Issue(D3DISSUE_END));
    frames++;
  }
  std::printf("%u frames in %.1f s\n", frames, now() - start);
  drawn->Release(), vertices->Release(), texture->Release(), device->Release(), instance->Release();
  DestroyWindow(window);
  return 0;
}
