#pragma once

// The emulator page: general behaviour (unverified games, saving memory, the
// undo state on unload and resume on load, native file dialogs), fast
// forward (frame skip, limiter, mute) and rewind (frequency, length, mute).
// Every change is stored at once and read where it is used.

#include "settings-page.hpp"

struct EmulatorSettings : SettingsPage {
  EmulatorSettings();
  auto create() -> void;
  // Each control shows its setting as it is now, no handler running; the
  // window calls it whenever it shows the page.
  auto refresh() -> void;

  halvex::Label generalHeading;
  halvex::CheckLabel warnUnverifiedBox;
  halvex::CheckLabel autoSaveMemoryBox;
  halvex::HorizontalLayout autoStateRow;
  halvex::CheckLabel saveUndoOnUnloadBox;
  halvex::CheckLabel resumeOnLoadBox;
  halvex::CheckLabel nativeDialogsBox;
  halvex::Canvas generalLine;
  halvex::Label fastForwardHeading;
  halvex::HorizontalLayout fastForwardRow;
  halvex::Label frameSkipCaption;
  halvex::ComboButton frameSkipList;
  halvex::Label limiterCaption;
  halvex::ComboButton limiterList;
  halvex::CheckLabel fastForwardMuteBox;
  halvex::Canvas fastForwardLine;
  halvex::Label rewindHeading;
  halvex::HorizontalLayout rewindRow;
  halvex::Label rewindFrequencyCaption;
  halvex::ComboButton rewindFrequencyList;
  halvex::Label rewindLengthCaption;
  halvex::ComboButton rewindLengthList;
  halvex::CheckLabel rewindMuteBox;
};
