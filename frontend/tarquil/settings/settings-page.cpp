/*
 * Gives settings pages their common start, hidden and collapsible, and their shared headings,
 * separator lines and translated texts.
 */
#include "settings-page.hpp"

#include <shellkit/localisation.hpp>

auto tr(const char* key) -> molv::string { return molv::string{shellkit::translate(key).c_str()}; }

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

// A separator needs two calls: appendLine gives it its place and height of 1, this one its colour.
auto SettingsPage::line(halvex::Canvas& canvas) -> void { canvas->setColor({192, 192, 192, 255}); }
