#include "compatibility-settings.hpp"

#include <frontend/settings/settings.hpp>


CompatibilitySettings::CompatibilitySettings() {
  appendHeading(entropyHeading);
  append(entropyRow, {-1, 0});
  entropyRow.append(entropyNone, {0, 0});
  entropyRow.append(entropyLow, {0, 0});
  entropyRow.append(entropyHigh, {0, 0});
  for(auto* choice : {&entropyNone, &entropyLow, &entropyHigh}) entropyChoices->append(*choice);
  appendHeading(processorHeading);
  append(fastMathBox, {0, 0});
  appendHeading(videoHeading);
  append(vramBlockingBox, {0, 0});
  appendHeading(audioHeading);
  append(echoShadowBox, {0, 0});
  append(compatFiller, {-1, -1});
  append(compatNote, {-1, 0});
}

auto CompatibilitySettings::create() -> void {
  auto& hack = settings.emulator.hack;
  heading(entropyHeading, tr("Settings.Compatibility.entropy"));
  struct Choice {
    halvex::RadioLabel& label;
    const char* text;
    const char* value;
    const char* tip;
  };
  Choice choices[] = {
    {entropyNone, "Common.None", "None", "Settings.Compatibility.entropy.None.tooltip"},
    {entropyLow, "Settings.Compatibility.entropy.Low", "Low", "Settings.Compatibility.entropy.Low.tooltip"},
    {entropyHigh, "Settings.Compatibility.entropy.High", "High", "Settings.Compatibility.entropy.High.tooltip"},
  };
  for(auto& choice : choices) {
    choice.label.setText(tr(choice.text));
    choice.label.setToolTip(tr(choice.tip));
    choice.label.onActivate([&hack, value = choice.value] { hack.entropy = value; });
  }

  auto box = [](halvex::CheckLabel& box, const char* text, const char* tip, bool& setting, const char* option) {
    bindOption(box, text, setting, option);
    box.setToolTip(tr(tip));
  };
  heading(processorHeading, molv::string{"CPU (", tr("Settings.Compatibility.cpu.Processor"), ")"});
  box(fastMathBox, "Settings.Compatibility.cpu.FastMath", "Settings.Compatibility.cpu.FastMath.tooltip",
      hack.cpu.fastMath, "Hacks/CPU/FastMath");
  heading(videoHeading, molv::string{"PPU (", tr("Settings.Compatibility.ppu.Video"), ")"});
  box(vramBlockingBox, "Settings.Compatibility.ppu.NoVramBlocking", "Settings.Compatibility.ppu.NoVramBlocking.tooltip",
      hack.ppu.noVRAMBlocking, "Hacks/PPU/NoVRAMBlocking");
  heading(audioHeading, molv::string{"DSP (", tr("Settings.Compatibility.dsp.Audio"), ")"});
  box(echoShadowBox, "Settings.Compatibility.dsp.EchoShadowRam", "Settings.Compatibility.dsp.EchoShadowRam.tooltip",
      hack.dsp.echoShadow, nullptr);
  compatNote.setText(tr("Settings.noteGameRestart"));
  refresh();
}

auto CompatibilitySettings::refresh() -> void {
  auto& hack = settings.emulator.hack;
  // Exact words only: any other text leaves the choices as they are.
  if(hack.entropy == "None") entropyNone.setChecked();
  else if(hack.entropy == "Low") entropyLow.setChecked();
  else if(hack.entropy == "High") entropyHigh.setChecked();
  fastMathBox.setChecked(hack.cpu.fastMath);
  vramBlockingBox.setChecked(hack.ppu.noVRAMBlocking);
  echoShadowBox.setChecked(hack.dsp.echoShadow);
}
