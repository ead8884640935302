#include <shellkit/system-dialog.hpp>
#include <shellkit/system-dialog-repaint.hpp>

namespace shellkit {

namespace {

// The UI thread alone shows dialogs: plain counters do.
uint32_t open = 0;
uint64_t closed = 0;

}

SystemDialog::SystemDialog() {
  if(open++ == 0) startSystemDialogRepaint();
}

SystemDialog::~SystemDialog() {
  if(--open == 0) stopSystemDialogRepaint();
  closed++;
}

auto systemDialogRepaint() -> std::function<void()>& {
  static std::function<void()> repaint;
  return repaint;
}

auto setSystemDialogRepaint(std::function<void()> repaint) -> void { systemDialogRepaint() = std::move(repaint); }

auto systemDialogOpen() -> bool { return open > 0; }

auto systemDialogsClosed() -> uint64_t { return closed; }

}
