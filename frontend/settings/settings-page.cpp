/*
 * Gives the settings pages their common start, hidden and collapsible, and the helpers that build
 * headings, lines and check boxes. A bound box writes its setting and may pass it on to the
 * running core through configure.
 */
#include "settings-page.hpp"

#include <frontend/program/program.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/translated.hpp>

#include "settings-window.hpp"

auto tr(const char* key) -> molv::string { return shellkit::translated(key); }

SettingsPage::SettingsPage() {
  data()->setCollapsible(true);
  data()->setVisible(false);
}

auto SettingsPage::appendHeading(halvex::Label& label) -> void { append(label, {-1, 0}, 2); }

auto SettingsPage::appendLine(halvex::Canvas& canvas) -> void { append(canvas, {-1, 1}); }

auto SettingsPage::heading(halvex::Label& label, const molv::string& text) -> void {
  halvex::Font font;
  font.setBold();
  label.setText(text);
  label->setFont(font);
}

auto SettingsPage::line(halvex::Canvas& canvas) -> void { canvas->setColor({192, 192, 192, 255}); }

auto SettingsPage::configure(const char* option, const molv::string& value) -> void {
  // With no emulator present, only the stored setting changes.
  if(auto emulator = settingsWindow.program->emulator) emulator->configure(option, value);
}

// The handler keeps references to box and setting and the bare option pointer, so all three must
// outlive it. A null option means the core is not told.
auto SettingsPage::bindOption(halvex::CheckLabel& box, const char* text, bool& setting, const char* option) -> void {
  box.setText(tr(text));
  box.setChecked(setting);
  box.onToggle([&box, &setting, option] {
    setting = box->checked();
    if(option) configure(option, setting ? "true" : "false");
  });
}
