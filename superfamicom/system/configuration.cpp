#include <superfamicom/system/configuration.hpp>

namespace SuperFamicom {

Configuration configuration;

namespace {
  using molv::Markup::Node;

  // Record to document: numbers in decimal, booleans as "true" or "false".
  auto put(Node& document, const char* key, const uint32_t& field) -> void { document(key)->value = molv::string{field}; }
  auto put(Node& document, const char* key, const bool& field) -> void { document(key)->value = molv::string{field}; }
  auto put(Node& document, const char* key, const molv::string& field) -> void { document(key)->value = field; }

  // Document to record, for the keys the document has: numbers in any
  // prefixed form cut to 32 bits, booleans true only for "true".
  auto take(const Node& document, const char* key, uint32_t& field) -> void {
    if(auto node = document[key]) node.value(field);
  }
  auto take(const Node& document, const char* key, bool& field) -> void {
    if(auto node = document[key]) field = node.boolean();
  }
  auto take(const Node& document, const char* key, molv::string& field) -> void {
    if(auto node = document[key]) field = node.text();
  }
}

template<typename Self, typename Option>
auto Configuration::options(Self& self, const Option& option) -> void {
  option("System/CPU/Version", self.system.cpu.version);
  option("System/PPU1/Version", self.system.ppu1.version);
  option("System/PPU1/VRAM/Size", self.system.ppu1.vram.size);
  option("System/PPU2/Version", self.system.ppu2.version);
  option("System/Serialization/Method", self.system.serialization.method);
  option("Video/BlurEmulation", self.video.blurEmulation);
  option("Video/ColorEmulation", self.video.colorEmulation);
  option("Hacks/Hotfixes", self.hacks.hotfixes);
  option("Hacks/Entropy", self.hacks.entropy);
  option("Hacks/CPU/Overclock", self.hacks.cpu.overclock);
  option("Hacks/CPU/FastMath", self.hacks.cpu.fastMath);
  option("Hacks/CPU/FastJoypadPolling", self.hacks.cpu.fastJoypadPolling);
  option("Hacks/PPU/Fast", self.hacks.ppu.fast);
  option("Hacks/PPU/Deinterlace", self.hacks.ppu.deinterlace);
  option("Hacks/PPU/RenderCycle", self.hacks.ppu.renderCycle);
  option("Hacks/PPU/NoSpriteLimit", self.hacks.ppu.noSpriteLimit);
  option("Hacks/PPU/NoVRAMBlocking", self.hacks.ppu.noVRAMBlocking);
  option("Hacks/PPU/Mode7/Scale", self.hacks.ppu.mode7.scale);
  option("Hacks/PPU/Mode7/Perspective", self.hacks.ppu.mode7.perspective);
  option("Hacks/PPU/Mode7/Supersample", self.hacks.ppu.mode7.supersample);
  option("Hacks/PPU/Mode7/Mosaic", self.hacks.ppu.mode7.mosaic);
  option("Hacks/DSP/Fast", self.hacks.dsp.fast);
  option("Hacks/DSP/Cubic", self.hacks.dsp.cubic);
  option("Hacks/DSP/EchoShadow", self.hacks.dsp.echoShadow);
  option("Hacks/Coprocessor/DelayedSync", self.hacks.coprocessor.delayedSync);
  option("Hacks/Coprocessor/PreferHLE", self.hacks.coprocessor.preferHLE);
  option("Hacks/SA1/Overclock", self.hacks.sa1.overclock);
  option("Hacks/SuperFX/Overclock", self.hacks.superfx.overclock);
}

// The record written out and read back: the document that the single-key
// operations look keys up in.
auto Configuration::document() const -> Node {
  return molv::qel::unserialize(read(), "");
}

auto Configuration::read() const -> molv::string {
  Node document;
  options(*this, [&](const char* key, const auto& field) { put(document, key, field); });
  return molv::qel::serialize(document, " ");
}

auto Configuration::read(const molv::string& name) const -> molv::string {
  return document()[name].text();
}

auto Configuration::write(const molv::string& text) -> bool {
  reset();
  Node document = molv::qel::unserialize(text, "");
  if(document->children.empty()) return false;
  options(*this, [&](const char* key, auto& field) { take(document, key, field); });
  return true;
}

auto Configuration::write(const molv::string& name, const molv::string& value, bool gameLoaded) -> bool {
  if(gameLoaded && name.beginsWith("System/")) return false;
  // A key of the record is set alone. Through the whole record as text and
  // back, each of the options the program sets at every open cost as much
  // as all of them.
  bool set = false;
  options(*this, [&](const char* key, auto& field) {
    if(set || !(name == key)) return;
    Node single;
    single(key)->value = value;
    take(single, key, field);
    set = true;
  });
  if(set) return true;
  Node document = this->document();
  auto node = document[name];
  if(!node) return false;
  node->value = value;
  options(*this, [&](const char* key, auto& field) { take(document, key, field); });
  return true;
}

}
