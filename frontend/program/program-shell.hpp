#pragma once

// What the program core needs of the windows, the dialogs, the tools and the
// drivers around it. The program object of the finished front end answers
// through the real windows; until then, and in tests, every call has a
// quiet default.

#include <molv/string.hpp>
#include <molv/vector.hpp>

struct ProgramShell {
  virtual ~ProgramShell() = default;

  // A file dialog for a game: title, start folder, "name|pattern:pattern"
  // filters and the options to offer. Returns the chosen path (empty when
  // cancelled) and the chosen option.
  struct GameDialog {
    molv::string title;
    molv::string folder;
    molv::vector<molv::string> filters;
    molv::vector<molv::string> options;
  };
  struct Choice {
    molv::string path;
    molv::string option;
  };
  virtual auto openGame(const GameDialog& dialog) -> Choice { (void)dialog; return {}; }

  // The text of a translation key; empty when the key is missing.
  virtual auto translate(const molv::string& key) -> molv::string { (void)key; return {}; }
  // Yes/No with No preselected; the caption is key.title.
  virtual auto confirm(const molv::string& key) -> bool { (void)key; return false; }
  // A Yes/No question with its own caption, No preselected.
  virtual auto askYesNo(const molv::string& text, const molv::string& caption) -> bool {
    (void)text, (void)caption;
    return false;
  }
  virtual auto showError(const molv::string& text, const molv::string& caption) -> void { (void)text, (void)caption; }
  // The status bar's message line.
  virtual auto showMessage(const molv::string& text) -> void { (void)text; }

  // The main window after a game opened (with its window title) or closed.
  virtual auto gameOpened(const molv::string& title) -> void { (void)title; }
  virtual auto gameClosed(const molv::string& title) -> void { (void)title; }
  virtual auto addRecentGame(const molv::string& entry) -> void { (void)entry; }

  // The tools: reload for the opened game; save and hide before a close.
  virtual auto loadTools() -> void {}
  virtual auto closeTools() -> void {}

  // The running game's services: the undo state, the rewind history, the
  // movie, the picture and the sound.
  virtual auto loadUndoState() -> void {}
  virtual auto saveUndoState() -> void {}
  virtual auto resetRewind() -> void {}
  virtual auto stopMovie() -> void {}
  virtual auto blankVideo() -> void {}
  virtual auto clearAudio() -> void {}
  // Palette, blur, volume, balance and output rate for the opened game.
  virtual auto updateOutput() -> void {}
  // Ends a fast forward or rewind held while the game closes.
  virtual auto releaseHeldHotkeys() -> void {}
};
