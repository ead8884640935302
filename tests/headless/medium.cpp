/*
 * Fills a game record by running the heuristics on the image without its copier header, then
 * cutting out the parts they size; one running offset links the cuts, so their order is the parts'
 * order in the image.
 */
#include <headless/medium.hpp>

#include <frontend/program/hacks.hpp>
#include <frontend/program/heuristics-super-famicom.hpp>
#include <molv/markup.hpp>

namespace Headless {

namespace {

// size bytes from offset, as far as the image reaches.
auto cut(const molv::vector<uint8_t>& image, uint64_t& offset, uint64_t size) -> molv::vector<uint8_t> {
  molv::vector<uint8_t> block;
  if(size == 0) return block;
  uint64_t end = offset + size < image.size() ? offset + size : image.size();
  if(offset < end) {
    block.reserve(end - offset);
    for(uint64_t n = offset; n < end; n++) block.append(image[n]);
  }
  // Advances by the full size even when the image ends early: a 0x8000-byte image with a
  // 0x10000-byte program gives a short program and leaves the later parts empty.
  offset += size;
  return block;
}

}

auto loadSuperFamicom(GameRecords::SuperFamicomGame& record, molv::vector<uint8_t> image,
                      const molv::string& location) -> bool {
  record = {};
  // Tested before the header is dropped; the smallest image that then matches is 0x8200 bytes,
  // which still leaves 0x8000.
  if(image.size() < MinimumImageSize) return false;
  // A copier's 512-byte header sits in front of whole 32 KiB banks.
  if((image.size() & 0x7fff) == 0x200) image.removeLeft(0x200);

  ManifestHeuristics::SuperFamicom heuristics{image, location};
  if(!heuristics) return false;
  record.option = "Auto";
  record.title = heuristics.title();
  record.region = heuristics.region();
  record.manifest = heuristics.manifest();
  Hacks::fixSatellaviewImage(image, record.title);
  record.document = molv::qel::unserialize(record.manifest, "");
  record.location = location;

  uint64_t offset = 0;
  record.program = cut(image, offset, heuristics.programSize());
  record.data = cut(image, offset, heuristics.dataSize());
  record.expansion = cut(image, offset, heuristics.expansionSize());
  record.firmware = cut(image, offset, heuristics.firmwareSize());
  return true;
}

}
