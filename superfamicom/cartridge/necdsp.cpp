// The NEC DSP boards: the chip runs the game's firmware when the files are
// there; a built-in version of the program takes its place when a file is
// missing or the user prefers it; without either the board cannot run.

#include <superfamicom/cartridge/cartridge.hpp>

#include <emulator/platform.hpp>
#include <superfamicom/coprocessor/dsp1/dsp1.hpp>
#include <superfamicom/coprocessor/dsp2/dsp2.hpp>
#include <superfamicom/coprocessor/dsp4/dsp4.hpp>
#include <superfamicom/coprocessor/necdsp/necdsp.hpp>
#include <superfamicom/coprocessor/st0010/st0010.hpp>
#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

namespace {
  struct Model {
    const char* architecture;
    Processor::uPD96050::Revision revision;
    uint32_t frequency;
    uint32_t programWords, dataWords, ramWords;
    const char* report;  // the system file asked for when nothing can run
    const char* program;
    const char* data;
    const char* ram;
  };

  const Model uPD7725{"uPD7725", Processor::uPD96050::Revision::uPD7725, 7'600'000, 2048, 1024, 256, "DSP3",
    "memory(type=ROM,content=Program,architecture=uPD7725)", "memory(type=ROM,content=Data,architecture=uPD7725)",
    "memory(type=RAM,content=Data,architecture=uPD7725)"};
  const Model uPD96050{"uPD96050", Processor::uPD96050::Revision::uPD96050, 11'000'000, 16384, 2048, 2048, "ST011",
    "memory(type=ROM,content=Program,architecture=uPD96050)", "memory(type=ROM,content=Data,architecture=uPD96050)",
    "memory(type=RAM,content=Data,architecture=uPD96050)"};
}

// The built-in program named by the manifest, bound to the board's windows;
// false when the manifest names none this build carries.
static auto attachBuiltIn(Cartridge& cartridge, Cartridge::Node node, const Model& model) -> bool {
  auto manifest = molv::qel::serialize(cartridge.game.document, "");
  auto bindProcessor = [&](const Bus::Reader& reader, const Bus::Writer& writer) {
    for(auto& map : node.find("map")) cartridge.loadMap(map, reader, writer);
  };
  if(model.revision == Processor::uPD96050::Revision::uPD7725) {
    if(manifest.find("identifier: DSP1")) {
      cartridge.has.DSP1 = true;
      bindProcessor({&DSP1::read, &dsp1}, {&DSP1::write, &dsp1});
      return true;
    }
    if(manifest.find("identifier: DSP2")) {
      cartridge.has.DSP2 = true;
      bindProcessor({&DSP2::read, &dsp2}, {&DSP2::write, &dsp2});
      return true;
    }
    if(manifest.find("identifier: DSP4")) {
      cartridge.has.DSP4 = true;
      bindProcessor({&DSP4::read, &dsp4}, {&DSP4::write, &dsp4});
      return true;
    }
    return false;
  }
  if(manifest.find("identifier: ST010")) {
    // The program works through the shared RAM alone; the ports stay unmapped.
    cartridge.has.ST0010 = true;
    if(auto ram = node[model.ram]) {
      for(auto& map : ram.find("map")) cartridge.loadMap(map, {&ST0010::read, &st0010}, {&ST0010::write, &st0010});
    }
    return true;
  }
  return false;
}

static auto attach(Cartridge& cartridge, Cartridge::Node node, const Model& model) -> void {
  for(auto& word : necdsp.programROM) word = 0;
  for(auto& word : necdsp.dataROM) word = 0;
  for(auto& word : necdsp.dataRAM) word = 0;
  auto& oscillators = cartridge.game.oscillatorList;
  necdsp.Frequency = oscillators.size() ? uint32_t(oscillators.first().frequency) : model.frequency;

  using Firmware = Cartridge::Firmware;
  bool failed = false;
  failed |= cartridge.loadFirmware(node, model.program, necdsp.programROM, 3, model.programWords, false) == Firmware::NoFile;
  failed |= cartridge.loadFirmware(node, model.data, necdsp.dataROM, model.dataWords, false) == Firmware::NoFile;

  if(failed || configuration.hacks.coprocessor.preferHLE) {
    if(attachBuiltIn(cartridge, node, model)) return;
    if(failed) {
      // The host tells the user which firmware it lacks; a board whose
      // program is missing must not boot into a game that then hangs.
      Emulator::platform->open(Emulator::Medium::System, model.report, molv::vfs::file::mode::read, true);
      return cartridge.fail({"This cartridge needs the ", model.report, " firmware, which was not found"});
    }
  }

  if(auto ram = node[model.ram]) {
    cartridge.loadFirmware(node, model.ram, necdsp.dataRAM, model.ramWords, false);
    for(auto& map : ram.find("map")) {
      cartridge.loadMap(map, {&NECDSP::readRAM, &necdsp}, {&NECDSP::writeRAM, &necdsp});
    }
  }
  cartridge.has.NECDSP = true;
  necdsp.revision = model.revision;
  for(auto& map : node.find("map")) cartridge.loadMap(map, {&NECDSP::read, &necdsp}, {&NECDSP::write, &necdsp});
}

auto Cartridge::loaduPD7725(Node node) -> void { attach(*this, node, uPD7725); }
auto Cartridge::loaduPD96050(Node node) -> void { attach(*this, node, uPD96050); }

static auto saveDataRAM(Cartridge& cartridge, Cartridge::Node node, const Model& model) -> void {
  molv::vector<uint8_t> bytes;
  for(uint32_t n = 0; n < model.ramWords; n++) {
    bytes.append(uint8_t(necdsp.dataRAM[n]));
    bytes.append(uint8_t(necdsp.dataRAM[n] >> 8));
  }
  cartridge.saveChipMemory(node, model.ram, bytes);
}

auto Cartridge::saveuPD7725(Node node) -> void { saveDataRAM(*this, node, uPD7725); }
auto Cartridge::saveuPD96050(Node node) -> void { saveDataRAM(*this, node, uPD96050); }

}
