#include <shellkit/system-dialog-repaint.hpp>

namespace shellkit {

// Without native dialogs nothing is left up to be drawn under.
auto startSystemDialogRepaint() -> void {}
auto stopSystemDialogRepaint() -> void {}

}
