#pragma once

// The enhancements page: run-ahead, overclocking of the CPU, the SA-1 and
// the Super FX, the fast PPU with its HD Mode 7, the fast DSP, coprocessor
// shortcuts and hotfixes. Some options reach the running core at once; the
// rest take effect with the next game, as the page's note says.

#include "settings-page.hpp"
#include "slider-row.hpp"

struct EnhancementSettings : SettingsPage {
  EnhancementSettings();
  auto create() -> void;
  // Each control shows its setting as it is now, no handler running; the
  // window calls it whenever it shows the page.
  auto refresh() -> void;

  halvex::Label runAheadHeading;
  halvex::HorizontalLayout runAheadRow;
  halvex::RadioLabel runAheadOff;
  halvex::RadioLabel runAhead1;
  halvex::RadioLabel runAhead2;
  halvex::RadioLabel runAhead3;
  halvex::RadioLabel runAhead4;
  halvex::Group runAheadChoices;
  halvex::Canvas runAheadLine;
  halvex::Label overclockHeading;
  halvex::TableLayout overclockTable;
  SliderRow cpu;
  halvex::Canvas overclockLine;
  SliderRow sa1;
  SliderRow superFX;
  halvex::Label ppuHeading;
  halvex::HorizontalLayout ppuRow;
  halvex::CheckLabel ppuFastBox;
  halvex::CheckLabel deinterlaceBox;
  halvex::CheckLabel spriteLimitBox;
  halvex::Label hdMode7Heading;
  halvex::HorizontalLayout hdMode7Row;
  halvex::Label hdMode7ScaleCaption;
  halvex::ComboButton hdMode7ScaleList;
  halvex::CheckLabel perspectiveBox;
  halvex::CheckLabel supersampleBox;
  halvex::CheckLabel mosaicBox;
  halvex::Label dspHeading;
  halvex::HorizontalLayout dspRow;
  halvex::CheckLabel dspFastBox;
  halvex::CheckLabel cubicBox;
  halvex::Label coprocessorHeading;
  halvex::HorizontalLayout coprocessorRow;
  halvex::CheckLabel delayedSyncBox;
  halvex::CheckLabel preferHLEBox;
  halvex::Canvas coprocessorLine;
  halvex::Label gameHeading;
  halvex::CheckLabel hotfixesBox;
  halvex::Widget bottomFiller;
  halvex::Label restartNote;

private:
  // The options of the fast PPU can be changed only while it is on.
  auto enableFastPpuOptions() -> void;
};
