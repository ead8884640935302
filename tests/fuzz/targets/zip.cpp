// ZIP archives in memory: listed, then every entry extracted.

#include "../target.hpp"

#include <molv/decode/zip.hpp>

TARQUIL_FUZZ_TARGET("zip") {
  molv::Decode::ZIP archive;
  if(!archive.open(data, uint32_t(size))) return;
  uint32_t extracted = 0;
  for(auto& file : archive.file) {
    if(extracted++ == 64) break;
    (void)archive.extract(file);
  }
}
