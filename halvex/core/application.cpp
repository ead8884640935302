/*
 * Passes process-wide requests to whichever backend is installed at the moment of the call. What
 * is kept here is the application record and the two DPI factors. The dialog builders gather their
 * fields through chained setters and hand them over in a single backend call. A backend has to be
 * installed before the first scaling call, because the factors stay as first computed.
 */
#include <halvex/core/application.hpp>

#include <cmath>

#include <halvex/core/backend.hpp>
#include <halvex/core/handles.hpp>

namespace halvex {

// Built on the first call, so static objects elsewhere can use the record during start-up whatever
// their construction order.
auto Application::state() -> State& {
  static State state;
  return state;
}

// The flag is set before the backend is told, so code the backend runs while quitting already sees
// quitting() return true.
auto Application::quit() -> void {
  state().quit = true;
  backend().quit();
}

auto Application::modal() -> bool { return backend().modal(); }
auto Application::pendingEvents() -> bool { return backend().pendingEvents(); }
auto Application::processEvents() -> void { backend().processEvents(); }
auto Application::run() -> void { backend().run(); }

auto Desktop::size() -> Size { return backend().desktopSize(); }
auto Desktop::workspace() -> Geometry { return backend().workspace(); }

auto Monitor::count() -> uint32_t { return backend().monitorCount(); }
auto Monitor::primary() -> uint32_t { return backend().monitorPrimary(); }

auto Monitor::geometry(int index) -> Geometry {
  return backend().monitorGeometry(index < 0 ? primary() : uint32_t(index));
}

auto Monitor::workspace(int) -> Geometry { return backend().workspace(); }
auto Monitor::workspaceOf(Geometry frame) -> Geometry { return backend().workspaceOf(frame); }
auto Monitor::dpi(int) -> Position { return backend().dpi(); }

auto Mouse::position() -> Position { return backend().mousePosition(); }

auto Mouse::pressed(Button button) -> bool {
  if(uint32_t(button) > uint32_t(Button::Right)) return false;
  return backend().mouseDown(uint32_t(button));
}

// Doubling before rounding gives steps of one half: 120 DPI gives 2.5, which rounds to 3, so the
// factor is 1.5.
auto dpiFactor(float dpi) -> double {
  // Halves away from zero.
  return std::round(2.0 * dpi / 96.0) / 2.0;
}

auto scaleX(float length) -> float {
  static const double factor = dpiFactor(backend().dpi().x());
  return float(length * factor);
}

auto scaleY(float length) -> float {
  static const double factor = dpiFactor(backend().dpi().y());
  return float(length * factor);
}

auto BrowserWindow::directory() -> molv::string {
  return backend().browseFolder(state.title, state.path, state.parent);
}

auto BrowserWindow::open() -> molv::string {
  return backend().browseFile(false, state.title, state.path, state.name, state.filters, state.parent);
}

auto BrowserWindow::save() -> molv::string {
  return backend().browseFile(true, state.title, state.path, state.name, state.filters, state.parent);
}

auto BrowserWindow::setParent(const Window& parent) -> BrowserWindow& {
  // Only the numeric handle is stored, and 0 means no parent.
  state.parent = parent.data() ? parent->handle() : 0;
  return *this;
}

auto MessageWindow::setParent(const Window& parent) -> MessageWindow& {
  state.parent = parent.data() ? parent->handle() : 0;
  return *this;
}

auto MessageWindow::show(uint32_t icon, Buttons buttons) -> Response {
  state.buttons = buttons;
  // Both enums cross to the backend as plain numbers, so their order is part of the contract: a
  // reply of 2 becomes Yes.
  return Response(backend().message(icon, uint32_t(buttons), state.title, state.text, state.parent));
}

}
