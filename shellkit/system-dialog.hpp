#pragma once

// The system's own modal dialogs (file, folder and message dialogs, the task
// dialog) run message loops the toolkit does not see. Each is shown inside a
// SystemDialog scope, so the program can tell that one is up and that one
// was shown since it last looked: keys typed into it must not count as the
// game's or the hotkeys'.

#include <cstdint>

namespace shellkit {

struct SystemDialog {
  SystemDialog();
  ~SystemDialog();
  SystemDialog(const SystemDialog&) = delete;
  auto operator=(const SystemDialog&) -> SystemDialog& = delete;
};

// A system dialog of the UI thread is up.
auto systemDialogOpen() -> bool;
// How many system dialogs have closed since the program started.
auto systemDialogsClosed() -> uint64_t;

}
