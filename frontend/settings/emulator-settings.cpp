/*
 * Builds the page in three steps: the constructor places the controls, create() gives them texts,
 * list entries and handlers, and refresh() copies the stored settings back into them. Handlers
 * write straight into settings, and the two rewind lists then also reset the running rewind. List
 * choices are stored by arithmetic on their position, so the order in which create() appends
 * entries, the handlers' formulas and the inverse formulas in refresh() have to change together.
 */
#include "emulator-settings.hpp"

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>

#include "settings-utilities.hpp"
#include "settings-window.hpp"

namespace {

// A text with every "|" replaced by the number.
auto counted(const char* key, uint32_t number) -> molv::string {
  // A translation puts the "|" wherever its language wants the number; one without it comes out
  // unchanged and shows no number.
  auto text = tr(key);
  text.replace("|", molv::string{number});
  return text;
}

auto item(const molv::string& text) -> halvex::ComboButtonItem {
  halvex::ComboButtonItem item;
  item.setText(text);
  return item;
}

}

EmulatorSettings::EmulatorSettings() {
  appendHeading(generalHeading);
  append(warnUnverifiedBox, {-1, 0}, 2);
  append(autoSaveMemoryBox, {-1, 0}, 2);
  append(autoStateRow, {-1, 0}, 2);
  autoStateRow.append(saveUndoOnUnloadBox, {0, 0});
  autoStateRow.append(resumeOnLoadBox, {0, 0});
  append(nativeDialogsBox, {-1, 0});
  appendLine(generalLine);
  appendHeading(fastForwardHeading);
  append(fastForwardRow, {-1, 0});
  fastForwardRow.append(frameSkipCaption, {0, 0});
  fastForwardRow.append(frameSkipList, {0, 0});
  fastForwardRow.append(limiterCaption, {0, 0});
  fastForwardRow.append(limiterList, {0, 0});
  append(fastForwardMuteBox, {0, 0});
  appendLine(fastForwardLine);
  appendHeading(rewindHeading);
  append(rewindRow, {-1, 0});
  rewindRow.append(rewindFrequencyCaption, {0, 0});
  rewindRow.append(rewindFrequencyList, {0, 0});
  rewindRow.append(rewindLengthCaption, {0, 0});
  rewindRow.append(rewindLengthList, {0, 0});
  append(rewindMuteBox, {0, 0});
}

// Meant to run once: nothing here empties the lists, so a second call would append every entry
// again. The references the handlers capture lead into settings itself, not to locals, and so
// outlive this call.
auto EmulatorSettings::create() -> void {
  auto& emulator = settings.emulator;
  heading(generalHeading, tr("Settings.Emulator.General"));
  bindOption(warnUnverifiedBox, "Settings.Emulator.General.warnOnUnverifiedGames", emulator.warnOnUnverifiedGames,
             nullptr);
  bindOption(autoSaveMemoryBox, "Settings.Emulator.General.autoSaveMemory", emulator.autoSaveMemory.enable, nullptr);
  saveUndoOnUnloadBox.setText(tr("Settings.Emulator.General.autoSaveStateOnUnload"));
  saveUndoOnUnloadBox.onToggle([this, &emulator] {
    emulator.autoSaveStateOnUnload = saveUndoOnUnloadBox->checked();
    // Resuming needs the undo state that unloading saves.
    resumeOnLoadBox.setEnabled(emulator.autoSaveStateOnUnload);
    // Ticking only makes the resume box available and leaves its tick alone; unticking goes on to
    // clear it.
    if(emulator.autoSaveStateOnUnload) return;
    resumeOnLoadBox.setChecked(false);
    // Setting the tick runs no handler, so the toggle is raised by hand to get the cleared value
    // stored as well.
    resumeOnLoadBox->doToggle();
  });
  bindOption(resumeOnLoadBox, "Settings.Emulator.General.AutoResumeOnLoad", emulator.autoLoadStateOnLoad, nullptr);
  bindOption(nativeDialogsBox, "Settings.Emulator.General.UseNativeFileDialogs", settings.general.nativeFileDialogs,
             nullptr);
  line(generalLine);

  auto& fastForward = settings.fastForward;
  heading(fastForwardHeading, tr("Settings.Emulator.FastForward"));
  frameSkipCaption.setText(molv::string{tr("Settings.Emulator.FastForward.FrameSkip"), ":"});
  frameSkipCaption.setToolTip(tr("Settings.Emulator.FastForward.FrameSkip.tooltip"));
  frameSkipList.append(item(tr("Common.None")));
  frameSkipList.append(item(molv::string{"1 ", tr("Settings.Common.FrameLowercase")}));
  // Two to four frames have their own text because some languages use another plural form there
  // than from five on.
  for(uint32_t n = 2; n <= 9; n++) {
    frameSkipList.append(item(counted(n <= 4 ? "Settings.Emulator.FastForward.FrameSkip.Frames2to4"
                                             : "Settings.Emulator.FastForward.FrameSkip.Frames", n)));
  }
  // Entries run from none to nine without a gap, so the position is the frame count itself.
  frameSkipList.onChange([this, &fastForward] { fastForward.frameSkip = frameSkipList->selected()->offset(); });
  limiterCaption.setText(molv::string{tr("Settings.Emulator.FastForward.Limiter"), ":"});
  limiterCaption.setToolTip(tr("Settings.Emulator.FastForward.Limiter.tooltip"));
  limiterList.append(item(tr("Common.None")));
  for(uint32_t n = 2; n <= 8; n++) limiterList.append(item(molv::string{n * 100, "%"}));
  limiterList.onChange([this, &fastForward] {
    uint32_t index = limiterList->selected()->offset();
    // The limit is kept in hundreds of percent. 200% stands at position 1 and stores 2, 800% at
    // position 7 stores 8, and "None" stores 0.
    fastForward.limiter = index ? index + 1 : 0;
  });
  bindOption(fastForwardMuteBox, "Settings.Emulator.FastForward.mute", fastForward.mute, nullptr);
  line(fastForwardLine);

  auto& rewind = settings.rewind;
  heading(rewindHeading, tr("Settings.Emulator.Rewind"));
  rewindFrequencyCaption.setText(molv::string{tr("Settings.Emulator.Rewind.Frequency"), ":"});
  rewindFrequencyList.append(item(tr("Common.Disabled")));
  for(uint32_t n = 1; n <= 6; n++) {
    rewindFrequencyList.append(item(counted("Settings.Emulator.Rewind.Frequency.everyFrames", n * 10)));
  }
  rewindFrequencyList.onChange([this, &rewind] {
    // Position 3 reads 30 frames and stores 30; "Disabled" at position 0 stores 0. The store comes
    // before the reset, so the reset finds the new value.
    rewind.frequency = rewindFrequencyList->selected()->offset() * 10;
    settingsWindow.program->rewindReset();
  });
  rewindLengthCaption.setText(molv::string{tr("Settings.Emulator.Rewind.Length"), ":"});
  // Each entry doubles the one before: 10, 20, 40, 80, 160, 320.
  for(uint32_t n = 0; n < 6; n++) rewindLengthList.append(item(counted("Settings.Emulator.Rewind.Length.states", 10u << n)));
  rewindLengthList.onChange([this, &rewind] {
    rewind.length = 10u << rewindLengthList->selected()->offset();
    settingsWindow.program->rewindReset();
  });
  bindOption(rewindMuteBox, "Settings.Emulator.Rewind.mute", rewind.mute, nullptr);
  // Comes last because an entry can be selected only once the lists are filled.
  refresh();
}

auto EmulatorSettings::refresh() -> void {
  auto& emulator = settings.emulator;
  warnUnverifiedBox.setChecked(emulator.warnOnUnverifiedGames);
  autoSaveMemoryBox.setChecked(emulator.autoSaveMemory.enable);
  saveUndoOnUnloadBox.setChecked(emulator.autoSaveStateOnUnload);
  // Resuming needs the undo state that unloading saves.
  resumeOnLoadBox.setChecked(emulator.autoLoadStateOnLoad).setEnabled(emulator.autoSaveStateOnUnload);
  nativeDialogsBox.setChecked(settings.general.nativeFileDialogs);
  auto& fastForward = settings.fastForward;
  showEntry(frameSkipList, fastForward.frameSkip);
  // 200% to 800% stand after "None", which a limit of 0 or 1 shows.
  showEntry(limiterList, fastForward.limiter ? fastForward.limiter - 1 : 0);
  fastForwardMuteBox.setChecked(fastForward.mute);
  auto& rewind = settings.rewind;
  // Whole division: a stored 25 shows the entry for 20, and the setting keeps 25 until the user
  // picks another.
  showEntry(rewindFrequencyList, rewind.frequency / 10);
  // Looks for the doubling that gives the stored length: 80 fails at 10, 20 and 40 and stops at
  // position 3. A length that is not among the entries ends the search at the item count, one past
  // the last position.
  uint32_t length = 0;
  while(length < rewindLengthList->itemCount() && 10u << length != rewind.length) length++;
  showEntry(rewindLengthList, length);
  rewindMuteBox.setChecked(rewind.mute);
}
