#pragma once

// What the main window's state means to the emulation and to the input.
struct WindowState {
  virtual ~WindowState() = default;

  // Full screen, or the main window in the foreground.
  virtual auto focused() -> bool = 0;
  // A modal window runs, of the toolkit or of the system (file, folder and
  // message dialogs): nothing is emulated, nothing polled.
  virtual auto modal() -> bool = 0;
};
