#pragma once

// The platform half of the system dialogs' repaint: a timer for as long as
// the outermost dialog is up, which calls the hook.

#include <functional>

namespace shellkit {

auto systemDialogRepaint() -> std::function<void()>&;
auto startSystemDialogRepaint() -> void;
auto stopSystemDialogRepaint() -> void;

}
