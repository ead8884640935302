// A writer that begins a rewrite of the file it is given and then waits to
// be killed, so that its temporary file is left as a killed save leaves it.

#include <molv/file-buffer.hpp>

#include <windows.h>

int main(int argc, char** argv) {
  if(argc != 2) return 2;
  static molv::file_buffer buffer;
  if(!buffer.open(argv[1], molv::file_mode::write)) return 1;
  for(uint32_t n = 0; n < 5000; n++) buffer.write(uint8_t(n));
  buffer.flush();
  Sleep(INFINITE);
}
