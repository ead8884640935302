#include <shellkit/system-dialog.hpp>

namespace shellkit {

namespace {

// The UI thread alone shows dialogs: plain counters do.
uint32_t open = 0;
uint64_t closed = 0;

}

SystemDialog::SystemDialog() { open++; }

SystemDialog::~SystemDialog() {
  open--;
  closed++;
}

auto systemDialogOpen() -> bool { return open > 0; }

auto systemDialogsClosed() -> uint64_t { return closed; }

}
