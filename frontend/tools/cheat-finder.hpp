#pragma once

// The cheat finder panel: scans console memory for a value, narrows the
// results over further scans and turns a chosen result into codes for the
// cheat window. A scan runs from a timer in slices of a bounded time, the
// Scan button showing how far it is, so that the first scan of all memory
// leaves the window responsive; Clear ends it.

#include <halvex/core/halvex.hpp>

#include <frontend/tools/cheat-scan.hpp>

struct Tools;

struct CheatFinder : halvex::VerticalLayout {
  explicit CheatFinder(Tools& tools);

  auto create() -> void;
  // A game was opened: no value, the first options, no results.
  auto restart() -> void;
  // Begins a scan with the field's value and the options.
  auto scan() -> void;
  // Ends a running scan and drops the results.
  auto clear() -> void;
  auto refresh() -> void;
  auto addSelectedCheat() -> void;
  auto scanning() const -> bool { return search.scanning(); }

  CheatScan search;
  halvex::TableView matchList;
  halvex::HorizontalLayout controlRow;
  halvex::Label valueLabel;
  halvex::LineEdit valueEdit;
  halvex::ComboButton sizeOption;
  halvex::ComboButton modeOption;
  halvex::ComboButton regionOption;
  halvex::Button scanButton;
  halvex::Button clearButton;
  halvex::Timer stepTimer;

private:
  // One slice of the running scan; the table once it ended.
  auto step() -> void;
  auto showScanning(bool scanning) -> void;
  Tools& tools;
};
