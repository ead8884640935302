/*
 * Writes the loaded game's memories back in two stages: first the parts named in the board's
 * manifest, then the cartridges plugged into its slots. The board walk looks each part up in the
 * manifest, while the slots go by the has flags set at load and take their own documents.
 */
#include <superfamicom/cartridge/cartridge.hpp>

namespace SuperFamicom {

auto Cartridge::save() -> void {
  saveCartridge();
  if(has.GameBoySlot) saveGameBoy();
  if(has.BSMemorySlot) saveCartridgeBSMemory(slotBSMemory.document);
  if(has.SufamiTurboSlotA) saveCartridgeSufamiTurboA(slotSufamiTurboA.document);
  if(has.SufamiTurboSlotB) saveCartridgeSufamiTurboB(slotSufamiTurboB.document);
}

// Driven by the board, not by the attached chips: a chip replaced by a
// built-in program still has its memories written.
auto Cartridge::saveCartridge() -> void {
  // The tests are independent, not alternatives, so a board that carries plain save RAM, a
  // coprocessor and a clock has all three saved. A part the board lacks yields an empty node and
  // is skipped.
  if(auto node = board["memory(type=RAM,content=Save)"]) saveRAM(node);
  if(auto node = board["processor(identifier=MCC)"]) saveMCC(node);
  if(auto node = board["processor(architecture=W65C816S)"]) saveSA1(node);
  if(auto node = board["processor(architecture=GSU)"]) saveSuperFX(node);
  if(auto node = board["processor(architecture=ARM6)"]) saveArmDSP(node);
  if(auto node = board["processor(architecture=HG51BS169)"]) saveHitachiDSP(node);
  if(auto node = board["processor(architecture=uPD7725)"]) saveuPD7725(node);
  if(auto node = board["processor(architecture=uPD96050)"]) saveuPD96050(node);
  if(auto node = board["rtc(manufacturer=Epson)"]) saveEpsonRTC(node);
  if(auto node = board["rtc(manufacturer=Sharp)"]) saveSharpRTC(node);
  if(auto node = board["processor(identifier=SPC7110)"]) saveSPC7110(node);
  if(auto node = board["processor(identifier=OBC1)"]) saveOBC1(node);
}

auto Cartridge::saveRAM(Node node) -> void {
  saveMemory(ram, node);
}

}
