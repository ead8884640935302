#include <superfamicom/cartridge/cartridge.hpp>

#include <superfamicom/coprocessor/rvx1/rvx1.hpp>

namespace SuperFamicom {

// No board node: the chip's registers sit at one fixed window.
auto Cartridge::loadRVX1() -> void {
  has.RVX1 = true;
  map({&RVX1::readIO, &rvx1}, {&RVX1::writeIO, &rvx1}, "00-3f,80-bf:2000-2007", 0, 0, 0);
}

}
