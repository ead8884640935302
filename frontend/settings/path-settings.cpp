/*
 * Shows the six folder settings and changes them through a chooser or a reset. The handlers write
 * straight into the setting that setting() returns by reference, then call refresh(), which
 * redraws all the rows from the settings. The fields are output only, so no text is read back from
 * them.
 */
#include "path-settings.hpp"

#include <frontend/settings/settings.hpp>
#include <halvex/extension/browser-dialog.hpp>
#include <molv/path.hpp>

#include "settings-window.hpp"

namespace {

struct RowText {
  const char* name;
  const char* placeholder;
};
// Row n here, rows[n] on the page and fields[n] in setting() must mean the same folder, so their
// orders change together.
const RowText Rows[PathSettings::RowCount] = {
  {"Settings.Paths.Games", "Settings.Paths.LastRecentlyUsed"},
  {"Settings.Paths.Patches", "Settings.Paths.SameAsLoadedGame"},
  {"Settings.Paths.Saves", "Settings.Paths.SameAsLoadedGame"},
  {"Settings.Paths.Cheats", "Settings.Paths.SameAsLoadedGame"},
  {"Settings.Paths.States", "Settings.Paths.SameAsLoadedGame"},
  {"Settings.Paths.Screenshots", "Settings.Paths.SameAsLoadedGame"},
};

}

PathSettings::PathSettings() {
  append(pathTable, {-1, -1});
  for(auto& row : rows) {
    pathTable.append(row.name, {0, 0});
    pathTable.append(row.field, {-1, 0});
    pathTable.append(row.assign, {halvex::scaleX(80), 0});
    pathTable.append(row.reset, {halvex::scaleX(80), 0});
  }
}

// There is no range check: row must be below RowCount, as it is in the loops here.
auto PathSettings::setting(uint32_t row) -> molv::string& {
  auto& path = settings.path;
  molv::string* fields[RowCount] = {&path.games, &path.patches, &path.saves, &path.cheats, &path.states,
                                    &path.screenshots};
  return *fields[row];
}

auto PathSettings::create() -> void {
  // Four columns match the four widgets the constructor appends for each row: name, field, Assign
  // and Reset.
  pathTable->setSize({4, float(RowCount)});
  pathTable->column(0).setAlignment({1.0f, 0.5f});
  for(uint32_t n = 0; n < RowCount; n++) {
    auto& row = rows[n];
    row.name.setText(molv::string{tr(Rows[n].name), ":"});
    row.field->setEditable(false);
    row.assign.setText(molv::string{tr("Settings.Common.Assign"), "..."});
    // n is captured by value, since the handler runs long after the loop has ended.
    row.assign.onActivate([this, n] {
      auto folder = selectFolder(setting(n));
      // A cancelled chooser returns an empty string, which would otherwise act as a reset.
      if(!folder.size()) return;
      setting(n) = folder;
      refresh();
    });
    row.reset.setText(tr("Common.Reset"));
    row.reset.onActivate([this, n] {
      setting(n) = "";
      refresh();
    });
  }
  refresh();
}

auto PathSettings::refresh() -> void {
  for(uint32_t n = 0; n < RowCount; n++) {
    auto& field = rows[n].field;
    if(auto& path = setting(n); path.size()) {
      field.setText(molv::Path::shown(path));
      field->setForegroundColor({});
    } else {
      // The placeholder goes into the field alone; the setting stays empty.
      field.setText(molv::string{"(", tr(Rows[n].placeholder), ")"});
      field->setForegroundColor({128, 128, 128, 255});
    }
  }
}

auto PathSettings::selectFolder(const molv::string& start) -> molv::string {
  auto& window = settingsWindow.window;
  if(settings.general.nativeFileDialogs) return halvex::backend().browseFolder("", start, window->handle());
  halvex::BrowserDialog dialog;
  dialog.setPath(start);
  dialog.setAlignment(window);
  return dialog.selectFolder();
}
