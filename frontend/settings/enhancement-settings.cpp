/*
 * Offers run-ahead, overclocking, and the picture, sound and coprocessor options, stored under
 * settings.emulator. The constructor places the controls, create() adds texts and handlers, and
 * refresh() shows the stored values, also as the last step of create(). The overclock sliders and
 * the HD Mode 7 scale also hand each new value to configure() right after storing it. Options that
 * depend on the fast PPU are enabled in one place, enableFastPpuOptions(), which both the toggle
 * handler and refresh() call. The run-ahead table is indexed by frame count in create() and
 * refresh(), so its order carries meaning.
 */
#include "enhancement-settings.hpp"

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/string/number.hpp>

#include <iterator>

#include "settings-utilities.hpp"
#include "settings-window.hpp"

namespace {

// The run-ahead choices by frame count.
halvex::RadioLabel EnhancementSettings::* const runAheadLabels[] = {
  &EnhancementSettings::runAheadOff, &EnhancementSettings::runAhead1, &EnhancementSettings::runAhead2,
  &EnhancementSettings::runAhead3, &EnhancementSettings::runAhead4,
};

}

EnhancementSettings::EnhancementSettings() {
  appendHeading(runAheadHeading);
  append(runAheadRow, {-1, 0});
  for(auto label : runAheadLabels) runAheadRow.append(this->*label, {0, 0});
  // Joining one group makes the choices exclusive, which is why refresh() ticks a single label and
  // clears none.
  for(auto label : runAheadLabels) runAheadChoices->append(this->*label);
  appendLine(runAheadLine);
  appendHeading(overclockHeading);
  append(overclockTable, {-1, 0});
  cpu.appendTo(overclockTable);
  appendLine(overclockLine);
  // The table already has its place on the page, so rows added after the line still stand above
  // it, below the CPU row.
  sa1.appendTo(overclockTable);
  superFX.appendTo(overclockTable);
  appendHeading(ppuHeading);
  append(ppuRow, {-1, 0});
  // Pointers let the loop work on the members themselves; a braced list of the boxes would hold
  // copies.
  for(auto* box : {&ppuFastBox, &deinterlaceBox, &spriteLimitBox}) ppuRow.append(*box, {0, 0});
  appendHeading(hdMode7Heading);
  append(hdMode7Row, {-1, 0});
  hdMode7Row.append(hdMode7ScaleCaption, {0, 0});
  hdMode7Row.append(hdMode7ScaleList, {0, 0});
  for(auto* box : {&perspectiveBox, &supersampleBox, &mosaicBox}) hdMode7Row.append(*box, {0, 0});
  appendHeading(dspHeading);
  append(dspRow, {-1, 0});
  for(auto* box : {&dspFastBox, &cubicBox}) dspRow.append(*box, {0, 0});
  appendHeading(coprocessorHeading);
  append(coprocessorRow, {-1, 0});
  for(auto* box : {&delayedSyncBox, &preferHLEBox}) coprocessorRow.append(*box, {0, 0});
  appendLine(coprocessorLine);
  appendHeading(gameHeading);
  append(hotfixesBox, {0, 0});
  append(bottomFiller, {-1, -1});
  append(restartNote, {-1, 0});
}

auto EnhancementSettings::create() -> void {
  auto& emulator = settings.emulator;
  auto& hack = emulator.hack;
  heading(runAheadHeading, tr("Settings.Enhancements.RunAhead"));
  heading(overclockHeading, tr("Settings.Enhancements.Overclocking"));
  heading(ppuHeading, molv::string{"PPU (", tr("Settings.Enhancements.Ppu.Video"), ")"});
  heading(hdMode7Heading, molv::string{"HD Mode 7 (", tr("Settings.Enhancements.hdMode7.FastPpuOnly"), ")"});
  heading(dspHeading, molv::string{"DSP (", tr("Settings.Enhancements.Dsp.Audio"), ")"});
  heading(coprocessorHeading, tr("Settings.Enhancements.Coprocessors"));
  heading(gameHeading, tr("Settings.Enhancements.GameEnhancements"));

  // Runs parallel to runAheadLabels, so a further choice needs an entry in both. The first place
  // is not read, as zero frames take the "Disabled" text.
  const char* counts[] = {"", "Settings.Enhancements.RunAhead.One", "Settings.Enhancements.RunAhead.Two",
                          "Settings.Enhancements.RunAhead.Three", "Settings.Enhancements.RunAhead.Four"};
  for(uint32_t frames = 0; frames < std::size(runAheadLabels); frames++) {
    auto& choice = this->*runAheadLabels[frames];
    auto unit = frames == 1 ? "Settings.Common.FrameLowercase" : "Settings.Enhancements.RunAhead.Frames";
    if(frames == 0) choice.setText(tr("Common.Disabled"));
    else choice.setText(molv::string{tr(counts[frames]), " ", tr(unit)});
    // The frame count is captured by value because the loop variable is gone by the time a label
    // is activated; emulator refers into settings and stays valid.
    choice.onActivate([&emulator, frames] { emulator.runAhead.frames = frames; });
  }
  for(auto* canvas : {&runAheadLine, &overclockLine, &coprocessorLine}) line(*canvas);

  createSliderTable(overclockTable, 3);
  overclockTable->column(1).setAlignment({0.5f, 0.5f});
  // Each slider stores its percentage, pushes it and shows it.
  auto overclock = [](SliderRow& row, uint32_t& setting, uint32_t step, const char* option) {
    // Position 0 is the normal 100%. With a step of 1, position 50 stores 150; with SuperFX's step
    // of 5, position 20 stores 200 and position 140 stores 800. The text and the pushed option are
    // both made from the stored value, so it has to be set first.
    setting = row.position() * step + 100;
    row.value.setText(percent(setting));
    configure(option, molv::string{setting});
  };
  // The helper is a local of create() and the slider calls it long afterwards, so each handler
  // keeps its own copy of it.
  cpu.create("CPU", 301, [this, &hack, overclock] { overclock(cpu, hack.cpu.overclock, 1, "Hacks/CPU/Overclock"); });
  sa1.create("SA-1", 301, [this, &hack, overclock] { overclock(sa1, hack.sa1.overclock, 1, "Hacks/SA1/Overclock"); });
  // The step of 5 has to match the division in refresh(), or the slider would come back at another
  // position than the one the user left.
  superFX.create("SuperFX", 141, [this, &hack, overclock] {
                   overclock(superFX, hack.superFX.overclock, 5, "Hacks/SuperFX/Overclock");
                 });

  bindOption(ppuFastBox, "Settings.Enhancements.FastMode", hack.ppu.fast, nullptr);
  // Stores the value itself before updating the dependent controls, because enableFastPpuOptions()
  // reads the setting and not the box.
  ppuFastBox.onToggle([this, &hack] {
    hack.ppu.fast = ppuFastBox->checked();
    enableFastPpuOptions();
  });
  bindOption(deinterlaceBox, "Settings.Enhancements.Ppu.Deinterlace", hack.ppu.deinterlace, "Hacks/PPU/Deinterlace");
  bindOption(spriteLimitBox, "Settings.Enhancements.Ppu.NoSpriteLimit", hack.ppu.noSpriteLimit, nullptr);

  hdMode7ScaleCaption.setText(molv::string{tr("Settings.Enhancements.hdMode7.Scale"), ":"});
  // Eight entries from 240p to 1920p. Each carries its multiplier as a property, so neither the
  // handler nor refresh() relies on the position in the list.
  for(uint32_t k = 1; k <= 8; k++) {
    halvex::ComboButtonItem item;
    item.setText(molv::string{240 * k, "p"});
    item.setProperty("multiplier", molv::string{k});
    hdMode7ScaleList.append(item);
  }
  auto& mode7 = hack.ppu.mode7;
  hdMode7ScaleList.onChange([this, &mode7] {
    // Choosing 720p reads the property "3" and stores 3.
    mode7.scale = uint32_t(molv::toNatural(hdMode7ScaleList->selected().property("multiplier")));
    configure("Hacks/PPU/Mode7/Scale", molv::string{mode7.scale});
  });
  bindOption(perspectiveBox, "Settings.Enhancements.hdMode7.PerspectiveCorrection", mode7.perspective,
      "Hacks/PPU/Mode7/Perspective");
  bindOption(supersampleBox, "Settings.Enhancements.hdMode7.Supersampling", mode7.supersample,
             "Hacks/PPU/Mode7/Supersample");
  bindOption(mosaicBox, "Settings.Enhancements.hdMode7.HdToSdMosaic", mode7.mosaic, "Hacks/PPU/Mode7/Mosaic");

  bindOption(dspFastBox, "Settings.Enhancements.FastMode", hack.dsp.fast, "Hacks/DSP/Fast");
  bindOption(cubicBox, "Settings.Enhancements.Dsp.CubicInterpolation", hack.dsp.cubic, "Hacks/DSP/Cubic");
  bindOption(delayedSyncBox, "Settings.Enhancements.FastMode", hack.coprocessor.delayedSync, nullptr);
  bindOption(preferHLEBox, "Settings.Enhancements.Coprocessors.PreferHle", hack.coprocessor.preferHLE, nullptr);
  preferHLEBox.setToolTip(tr("Settings.Enhancements.Coprocessors.PreferHle.tooltip"));
  bindOption(hotfixesBox, "Settings.Enhancements.GameEnhancements.Hotfixes", hack.hotfixes, nullptr);
  hotfixesBox.setToolTip(tr("Settings.Enhancements.GameEnhancements.Hotfixes.tooltip"));
  restartNote.setText(tr("Settings.noteGameRestart"));
  // Needs the slider rows, the list entries and the box texts above to be in place, so it stays at
  // the end.
  refresh();
}

auto EnhancementSettings::refresh() -> void {
  auto& emulator = settings.emulator;
  auto& hack = emulator.hack;
  // A count beyond the choices leaves the group's tick where it is.
  if(emulator.runAhead.frames < std::size(runAheadLabels)) (this->*runAheadLabels[emulator.runAhead.frames]).setChecked();
  // The inverse of the slider handler: 150% stands at position 50. Widening to a signed type
  // before subtracting turns a stored 80 into -20, where unsigned arithmetic would give
  // 4294967276.
  cpu.show(int64_t(hack.cpu.overclock) - 100);
  sa1.show(int64_t(hack.sa1.overclock) - 100);
  // Signed steps: a stored value below 100 stands at the left end, not wrapped.
  superFX.show((int64_t(hack.superFX.overclock) - 100) / 5);
  ppuFastBox.setChecked(hack.ppu.fast);
  deinterlaceBox.setChecked(hack.ppu.deinterlace);
  spriteLimitBox.setChecked(hack.ppu.noSpriteLimit);
  auto& mode7 = hack.ppu.mode7;
  // Finds the entry by its multiplier, written as text the same way create() wrote it.
  showEntry(hdMode7ScaleList, "multiplier", molv::string{mode7.scale});
  perspectiveBox.setChecked(mode7.perspective);
  supersampleBox.setChecked(mode7.supersample);
  mosaicBox.setChecked(mode7.mosaic);
  // Setting the ticks above runs no handler, so the dependent controls have to be brought in line
  // here.
  enableFastPpuOptions();
  dspFastBox.setChecked(hack.dsp.fast);
  cubicBox.setChecked(hack.dsp.cubic);
  delayedSyncBox.setChecked(hack.coprocessor.delayedSync);
  preferHLEBox.setChecked(hack.coprocessor.preferHLE);
  hotfixesBox.setChecked(hack.hotfixes);
}

// Works from the stored setting, so a caller has to store a change first. Disabling the row covers
// the scale list and the three boxes inside it. Nothing is cleared: the dependent options keep
// their stored values and ticks while fast mode is off, and are there again when it returns.
auto EnhancementSettings::enableFastPpuOptions() -> void {
  bool fast = settings.emulator.hack.ppu.fast;
  deinterlaceBox.setEnabled(fast);
  spriteLimitBox.setEnabled(fast);
  hdMode7Row.setEnabled(fast);
}
