// PNG encoding through GDI+, started and shut down for each picture, and the
// file written with CreateFileW so that an existing file is never replaced.

#include <shellkit/png-writer.hpp>

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <shellkit/text.hpp>

namespace shellkit {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// The class id of the encoder for "image/" + format; all zero when none.
auto getEncoderClsid(const std::wstring& format) -> CLSID {
  CLSID none = {};
  UINT count = 0, size = 0;
  if(GdipGetImageEncodersSize(&count, &size) != Ok || size == 0) return none;
  std::vector<uint8_t> buffer(size, 0);
  auto encoders = (ImageCodecInfo*)buffer.data();
  if(GdipGetImageEncoders(count, size, encoders) != Ok) return none;
  auto mime = L"image/" + format;
  for(UINT n = 0; n < count; n++) {
    if(encoders[n].MimeType && mime == encoders[n].MimeType) return encoders[n].Clsid;
  }
  return none;
}

auto encodePngWithGdiplus(const PngImage& image) -> std::string {
  GdiplusStartupInput input;
  input.GdiplusVersion = 1;
  input.DebugEventCallback = nullptr;
  input.SuppressBackgroundThread = FALSE;
  input.SuppressExternalCodecs = FALSE;
  ULONG_PTR token = 0;
  if(GdiplusStartup(&token, &input, nullptr) != Ok) return {};

  std::string result;
  uint32_t width = image.width(), height = image.height();
  std::vector<uint8_t> buffer;
  GpBitmap* bitmap = nullptr;
  if(image.hasAlpha()) {
    GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
  } else {
    uint32_t stride = (width * 3 + 3) & ~3u;
    buffer.assign(size_t(stride) * height, 0);
    GdipCreateBitmapFromScan0(width, height, stride, PixelFormat24bppRGB, buffer.data(), &bitmap);
  }
  IStream* stream = nullptr;
  if(bitmap) {
    auto& pixels = image.pixels();
    for(uint32_t y = 0; y < height; y++) {
      for(uint32_t x = 0; x < width; x++) {
        size_t index = size_t(y) * width + x;
        if(index >= pixels.size()) break;
        auto& p = pixels[index];
        GdipBitmapSetPixel(bitmap, x, y, ARGB(p.alpha) << 24 | ARGB(p.red) << 16 | ARGB(p.green) << 8 | p.blue);
      }
    }
    auto clsid = getEncoderClsid(L"png");
    if(CreateStreamOnHGlobal(nullptr, TRUE, &stream) == S_OK) {
      if(GdipSaveImageToStream(bitmap, stream, &clsid, nullptr) != Ok) {
        stream->Release();
        stream = nullptr;
      }
    }
    GdipDisposeImage(bitmap);
  }
  buffer.clear();
  GdiplusShutdown(token);

  if(stream) {
    STATSTG status = {};
    LARGE_INTEGER start = {};
    if(stream->Stat(&status, STATFLAG_NONAME) == S_OK && stream->Seek(start, STREAM_SEEK_SET, nullptr) == S_OK) {
      std::string bytes(size_t(status.cbSize.LowPart), '\0');
      ULONG read = 0;
      if(stream->Read(bytes.data(), ULONG(bytes.size()), &read) == S_OK && read == bytes.size()) result = std::move(bytes);
    }
    stream->Release();
  }
  return result;
}

auto systemPngEncoder() -> PngEncoder { return encodePngWithGdiplus; }

auto writeNewFile(const std::string& bytes, const std::string& path) -> bool {
  auto wide = toUtf16(path);
  if(wide.empty() || bytes.size() > 0xffffffffu) return false;
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if(file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(file);
  // The file is ours (CREATE_NEW): a partial one goes again.
  if(!ok) DeleteFileW(wide.c_str());
  return ok;
}

}
