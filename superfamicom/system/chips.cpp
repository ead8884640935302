/*
 * Gives chip objects of unrelated types one uniform row of plain function pointers, so that code
 * which powers, unloads or saves them can walk a list without knowing any type. The templates at
 * the top make one small function per chip object, and the table puts them together with the flag
 * that tells whether the cartridge has the chip. Callers reach the rows through chips(), mostly by
 * way of forEachPresentChip, which tests that flag first. Power, unload and thread may be null and
 * need a test before the call; serialize is set in every row, and System::serializeAll calls it
 * untested.
 */
#include <superfamicom/system/chips.hpp>

#include <superfamicom/coprocessor/armdsp/armdsp.hpp>
#include <superfamicom/coprocessor/bsmemory/bsmemory.hpp>
#include <superfamicom/coprocessor/cx4/cx4.hpp>
#include <superfamicom/coprocessor/dsp1/dsp1.hpp>
#include <superfamicom/coprocessor/dsp2/dsp2.hpp>
#include <superfamicom/coprocessor/dsp4/dsp4.hpp>
#include <superfamicom/coprocessor/epsonrtc/epsonrtc.hpp>
#include <superfamicom/coprocessor/event/event.hpp>
#include <superfamicom/coprocessor/hitachidsp/hitachidsp.hpp>
#include <superfamicom/coprocessor/mcc/mcc.hpp>
#include <superfamicom/coprocessor/necdsp/necdsp.hpp>
#include <superfamicom/coprocessor/obc1/obc1.hpp>
#include <superfamicom/coprocessor/rvx1/rvx1.hpp>
#include <superfamicom/coprocessor/sa1/sa1.hpp>
#include <superfamicom/coprocessor/sdd1/sdd1.hpp>
#include <superfamicom/coprocessor/sharprtc/sharprtc.hpp>
#include <superfamicom/coprocessor/spc7110/spc7110.hpp>
#include <superfamicom/coprocessor/st0010/st0010.hpp>
#include <superfamicom/coprocessor/sufamiturbo/sufamiturbo.hpp>
#include <superfamicom/coprocessor/superfx/superfx.hpp>
#include <superfamicom/icd/icd.hpp>

namespace SuperFamicom {

namespace {

using Has = Cartridge::Has;

// One row of a chip object: its power, unload and serialize, and its thread
// when it runs one. Rows that differ spell their own calls out.
template<auto& chip> constexpr auto powerOf = [] { chip.power(); };
// The chip is a template argument, not a capture, which is what lets the lambda convert to a plain
// function pointer.
template<auto& chip> constexpr auto unloadOf = [] { chip.unload(); };
// One function serves measuring, saving and loading alike, since the serializer's mode sets the
// direction.
template<auto& chip> constexpr auto serializeOf = [](molv::serializer& s) { chip.serialize(s); };
// The spelled-out return type converts the chip's address to its Thread base; without it the
// lambda would return the chip's own pointer type and not fit the field.
template<auto& chip> constexpr auto threadOf = []() -> Thread* { return &chip; };

// A chip that is absent adds no bytes to a state, so a state's size follows from the cartridge's
// flags. HitachiDSP and Cx4 share memories: with only Cx4 present its row unloads them, with both
// present the HitachiDSP row does and the Cx4 row leaves them alone.
constexpr Chip table[] = {
  // The Super Game Boy always starts cold: a console reset restarts the Game Boy.
  {"ICD", &Has::ICD, [] { icd.power(false); }, unloadOf<icd>, serializeOf<icd>, threadOf<icd>},
  {"MCC", &Has::MCC, powerOf<mcc>, unloadOf<mcc>, serializeOf<mcc>, nullptr},
  {"DIP", &Has::DIP, powerOf<dip>, nullptr, serializeOf<dip>, nullptr},
  {"Event", &Has::Event, powerOf<event>, unloadOf<event>, serializeOf<event>, threadOf<event>},
  {"SA1", &Has::SA1, powerOf<sa1>, unloadOf<sa1>, serializeOf<sa1>, threadOf<sa1>},
  {"SuperFX", &Has::SuperFX, powerOf<superfx>, unloadOf<superfx>, serializeOf<superfx>, threadOf<superfx>},
  {"ArmDSP", &Has::ArmDSP, powerOf<armdsp>, nullptr, serializeOf<armdsp>, threadOf<armdsp>},
  {"HitachiDSP", &Has::HitachiDSP, powerOf<hitachidsp>, unloadOf<hitachidsp>, serializeOf<hitachidsp>,
   threadOf<hitachidsp>},
  {"NECDSP", &Has::NECDSP, powerOf<necdsp>, nullptr, serializeOf<necdsp>, threadOf<necdsp>},
  {"EpsonRTC", &Has::EpsonRTC, powerOf<epsonrtc>, nullptr, serializeOf<epsonrtc>, threadOf<epsonrtc>},
  {"SharpRTC", &Has::SharpRTC, powerOf<sharprtc>, nullptr, serializeOf<sharprtc>, threadOf<sharprtc>},
  {"SPC7110", &Has::SPC7110, powerOf<spc7110>, unloadOf<spc7110>, serializeOf<spc7110>, threadOf<spc7110>},
  {"SDD1", &Has::SDD1, powerOf<sdd1>, unloadOf<sdd1>, serializeOf<sdd1>, nullptr},
  {"OBC1", &Has::OBC1, powerOf<obc1>, unloadOf<obc1>, serializeOf<obc1>, nullptr},
  {"RVX1", &Has::RVX1, powerOf<rvx1>, unloadOf<rvx1>, serializeOf<rvx1>, threadOf<rvx1>},
  // The built-in Cx4 program runs on the S-CPU's time, over the Hitachi
  // DSP's memories, which go with the game.
  {"Cx4", &Has::Cx4, powerOf<cx4>, [] { if(!cartridge.has.HitachiDSP) hitachidsp.unload(); }, serializeOf<cx4>,
   nullptr},
  {"DSP1", &Has::DSP1, powerOf<dsp1>, nullptr, serializeOf<dsp1>, nullptr},
  {"DSP2", &Has::DSP2, powerOf<dsp2>, nullptr, serializeOf<dsp2>, nullptr},
  {"DSP4", &Has::DSP4, powerOf<dsp4>, nullptr, serializeOf<dsp4>, nullptr},
  {"ST0010", &Has::ST0010, powerOf<st0010>, nullptr, serializeOf<st0010>, nullptr},
  {"BSMemory", &Has::BSMemorySlot, powerOf<bsmemory>, unloadOf<bsmemory>, serializeOf<bsmemory>,
   threadOf<bsmemory>},
  {"SufamiTurboA", &Has::SufamiTurboSlotA, nullptr, unloadOf<sufamiturboA>, serializeOf<sufamiturboA>, nullptr},
  {"SufamiTurboB", &Has::SufamiTurboSlotB, nullptr, unloadOf<sufamiturboB>, serializeOf<sufamiturboB>, nullptr},
};

}

// A view of the static table, valid for the whole run; it includes the rows of absent chips.
auto chips() -> std::span<const Chip> { return table; }

}
