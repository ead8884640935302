// Run by hand under Wine + Xvfb: 600 frames of 512x448 through each video
// driver into a window of that size, frames per second on standard output.

#include <windows.h>

#include <cstdio>

#include "frame.hpp"

int main() {
  kestrin::test::TestWindow window(512, 448);
  for(const char* name : {"OpenGL 3.2", "Direct3D 9.0", "DirectDraw 7.0", "GDI"}) {
    kestrin::test::ProbeVideo video;
    video.create(name);
    video.setContext(window.context());
    video.setShader("None");
    if(!video.ready()) {
      printf("%-16s not ready\n", name);
      continue;
    }
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for(uint32_t n = 0; n < 600; n++) {
      auto acquired = video.acquire(512, 448);
      if(acquired.data) kestrin::test::drawKnownFrame(acquired, 512, 448);
      video.release();
      video.output(512, 448);
      kestrin::test::pump();
    }
    QueryPerformanceCounter(&stop);
    double seconds = double(stop.QuadPart - start.QuadPart) / frequency.QuadPart;
    printf("%-16s %7.1f frames per second\n", name, 600 / seconds);
    fflush(stdout);
  }
  return 0;
}
