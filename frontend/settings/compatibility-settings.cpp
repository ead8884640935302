/*
 * Presents the emulation options that favour compatibility with old software, as one radio group
 * and three check boxes. The constructor places them, create binds them to the emulator settings,
 * and refresh copies the settings back into the controls. The entropy choices come from a table
 * that serves the grouping, the handlers and the refresh alike.
 */
#include "compatibility-settings.hpp"

#include <frontend/settings/settings.hpp>

namespace {

// The text and tip are translation keys. The value is the exact word kept in the settings, so
// translating the label never alters what is stored.
struct EntropyChoice {
  halvex::RadioLabel CompatibilitySettings::*label;
  const char* text;
  const char* value;
  const char* tip;
};
const EntropyChoice entropyOptions[] = {
  {&CompatibilitySettings::entropyNone, "Common.None", "None", "Settings.Compatibility.entropy.None.tooltip"},
  {&CompatibilitySettings::entropyLow, "Settings.Compatibility.entropy.Low", "Low",
   "Settings.Compatibility.entropy.Low.tooltip"},
  {&CompatibilitySettings::entropyHigh, "Settings.Compatibility.entropy.High", "High",
   "Settings.Compatibility.entropy.High.tooltip"},
};

}

CompatibilitySettings::CompatibilitySettings() {
  appendHeading(entropyHeading);
  append(entropyRow, {-1, 0});
  entropyRow.append(entropyNone, {0, 0});
  entropyRow.append(entropyLow, {0, 0});
  entropyRow.append(entropyHigh, {0, 0});
  // One group for the three labels makes them alternatives to each other.
  for(auto& choice : entropyOptions) entropyChoices->append(this->*choice.label);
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
  for(auto& choice : entropyOptions) {
    auto& label = this->*choice.label;
    label.setText(tr(choice.text));
    label.setToolTip(tr(choice.tip));
    // The value is captured as a pointer to a string literal, which outlives the loop. The handler
    // only stores the word.
    label.onActivate([&hack, value = choice.value] { hack.entropy = value; });
  }

  // Ties a box to its setting through bindOption. The last argument is the core's key for the
  // option, or null where there is none to pass on.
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
  // No key is given, since echo shadow waits for the next game.
  box(echoShadowBox, "Settings.Compatibility.dsp.EchoShadowRam", "Settings.Compatibility.dsp.EchoShadowRam.tooltip",
      hack.dsp.echoShadow, nullptr);
  compatNote.setText(tr("Settings.noteGameRestart"));
  // Comes last, when the controls have their texts and handlers.
  refresh();
}

auto CompatibilitySettings::refresh() -> void {
  auto& hack = settings.emulator.hack;
  // Exact words only: any other text leaves the choices as they are.
  for(auto& choice : entropyOptions) {
    if(hack.entropy == choice.value) (this->*choice.label).setChecked();
  }
  fastMathBox.setChecked(hack.cpu.fastMath);
  vramBlockingBox.setChecked(hack.ppu.noVRAMBlocking);
  echoShadowBox.setChecked(hack.dsp.echoShadow);
}
