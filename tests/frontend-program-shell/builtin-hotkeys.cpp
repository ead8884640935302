#include <gtest/gtest.h>

#include <frontend/program/builtin-hotkeys.hpp>

namespace {

using namespace BuiltinHotkeys;

// Modifier sets: none, S(hift), C(trl), A(lt) and their mixtures.
enum Mods : uint32_t { N = 0, S = 1, C = 2, A = 4 };
// Window states: a(ctive main window), f(ull screen video), p(seudo full screen), b(usy).
enum States : uint32_t { none = 0, a = 1, f = 2, p = 4, b = 8 };

struct Row {
  uint64_t key;
  bool fresh;
  uint32_t mods;
  uint32_t states;
  Action action;
};

auto decideRow(const Row& row, const Settings::BuiltinHotkeys& gates = {}) -> Action {
  Event event{row.key, row.fresh, bool(row.mods & S), bool(row.mods & C), bool(row.mods & A)};
  State state{bool(row.states & a), bool(row.states & f), bool(row.states & p), bool(row.states & b)};
  return decide(event, state, gates);
}

using A_ = Action;
const Row rows[] = {
  // Each row of the table with its condition met.
  {O, true, C, a, A_::OpenGame},
  {W, true, C, a, A_::CloseGame},
  {F4, true, C, a, A_::CloseGame},
  {F11, true, N, a, A_::ToggleVideoFullScreen},
  {Enter, true, A, a, A_::ToggleVideoFullScreen},
  {Enter, true, S, a, A_::TogglePseudoFullScreen},
  {PrintScreen, false, N, a, A_::CaptureScreenshot},
  {F9, true, N, a, A_::CaptureScreenshot},
  {F5, true, N, a, A_::Reset},
  {Pause, true, N, a, A_::TogglePause},
  {Escape, true, N, f, A_::ExitVideoFullScreen},
  {Escape, true, N, a | p, A_::ExitPseudoFullScreen},
  {F4, true, A, a, A_::Quit},
  // The main window must be active, except for F5, Escape and Alt+F4 in full screen.
  {O, true, C, none, A_::None},
  {W, true, C, f, A_::None},
  {F11, true, N, f, A_::None},
  {Enter, true, A, f, A_::None},
  {PrintScreen, false, N, none, A_::None},
  {Pause, true, N, none, A_::None},
  {F5, true, N, f, A_::Reset},
  {F5, true, N, none, A_::None},
  {F4, true, A, f, A_::Quit},
  {F4, true, A, none, A_::None},
  {Escape, true, N, p, A_::None},
  {Escape, true, N, a, A_::None},
  // Ctrl+O is refused in video full screen; closing still works there.
  {O, true, C, a | f, A_::None},
  {W, true, C, a | f, A_::CloseGame},
  {F4, true, C, a | f, A_::CloseGame},
  // PrintScreen acts on its release (or a repeat); the other keys only when fresh.
  {PrintScreen, true, N, a, A_::None},
  {F9, false, N, a, A_::None},
  {F5, false, N, a, A_::None},
  {O, false, C, a, A_::None},
  {F4, false, A, a, A_::None},
  {Escape, false, N, f, A_::None},
  // Exactly the shown modifiers.
  {O, true, C | S, a, A_::None},
  {W, true, C | S, a, A_::None},
  {F4, true, A | S, a, A_::None},
  {F4, true, A | C, a, A_::None},
  {Enter, true, A | S, a, A_::None},
  {Enter, true, C, a, A_::None},
  {Enter, true, N, a, A_::None},
  {F9, true, S, a, A_::None},
  {PrintScreen, false, C, a, A_::None},
  {O, true, N, a, A_::None},
  {O, true, A, a, A_::None},
  // Shift+Enter and Alt+Enter need the main window.
  {Enter, true, S, f, A_::None},
  // Keys of no row.
  {0x41, true, C, a, A_::None},
  {0x70, true, N, a, A_::None},
  // Busy (an open, close or load runs, or the lock is held): only leaving
  // full screen gets through.
  {F5, true, N, a | b, A_::None},
  {F4, true, A, a | b, A_::None},
  {O, true, C, a | b, A_::None},
  {Pause, true, N, a | b, A_::None},
  {F11, true, N, a | b, A_::None},
  {Escape, true, N, f | b, A_::ExitVideoFullScreen},
  {Escape, true, N, a | p | b, A_::ExitPseudoFullScreen},
};

TEST(BuiltinHotkeys, RowsConditionsAndModifiers) {
  for(auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "key " << row.key << " fresh " << row.fresh << " mods " << row.mods
                                    << " states " << row.states);
    EXPECT_EQ(decideRow(row), row.action);
  }
}

TEST(BuiltinHotkeys, EachGateSwitchesOffOnlyItsOwnKey) {
  using Gate = bool Settings::BuiltinHotkeys::*;
  const std::pair<Gate, Row> gated[] = {
    {&Settings::BuiltinHotkeys::openGameCtrlO, {O, true, C, a, A_::OpenGame}},
    {&Settings::BuiltinHotkeys::closeGameCtrlW, {W, true, C, a, A_::CloseGame}},
    {&Settings::BuiltinHotkeys::closeGameCtrlF4, {F4, true, C, a, A_::CloseGame}},
    {&Settings::BuiltinHotkeys::fullScreenF11, {F11, true, N, a, A_::ToggleVideoFullScreen}},
    {&Settings::BuiltinHotkeys::fullScreenAltEnter, {Enter, true, A, a, A_::ToggleVideoFullScreen}},
    {&Settings::BuiltinHotkeys::pseudoFullScreenShiftEnter, {Enter, true, S, a, A_::TogglePseudoFullScreen}},
    {&Settings::BuiltinHotkeys::takeScreenshotPrintScreen, {PrintScreen, false, N, a, A_::CaptureScreenshot}},
    {&Settings::BuiltinHotkeys::takeScreenshotF9, {F9, true, N, a, A_::CaptureScreenshot}},
    {&Settings::BuiltinHotkeys::resetEmulationF5, {F5, true, N, a, A_::Reset}},
    {&Settings::BuiltinHotkeys::pauseEmulationPauseBreak, {Pause, true, N, a, A_::TogglePause}},
  };
  for(auto& [gate, row] : gated) {
    SCOPED_TRACE(row.key);
    Settings::BuiltinHotkeys gates;
    gates.*gate = false;
    EXPECT_EQ(decideRow(row, gates), A_::None);
    // The other rows stay live.
    for(auto& [other, otherRow] : gated) {
      if(other != gate) {
        EXPECT_EQ(decideRow(otherRow, gates), otherRow.action);
      }
    }
  }
  // Escape and Alt+F4 have no gate.
  Settings::BuiltinHotkeys closed;
  for(auto& [gate, row] : gated) closed.*gate = false;
  EXPECT_EQ(decideRow({Escape, true, N, f, A_::None}, closed), A_::ExitVideoFullScreen);
  EXPECT_EQ(decideRow({F4, true, A, a, A_::None}, closed), A_::Quit);
}

}
