/*
 * Lets the user choose the video, audio and input drivers and adjust what the running ones offer.
 * The constructor places the widgets and create attaches texts and handlers, but the lists stay
 * empty until the three driver-changed methods fill them from the running drivers. Picking a
 * driver only alters a button's caption; pressing the button makes the change. Other controls
 * store their setting and apply it at once. The two presets work by operating the check boxes, so
 * they take the same path as the user's clicks.
 */
#include "driver-settings.hpp"

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>
#include <molv/string/number.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/message-box.hpp>

#include "settings-utilities.hpp"
#include "settings-window.hpp"

using molv::string;

namespace {

// Every list item carries what it stands for in its "name" property; the
// shown text may be a translation and is never read back.
auto chosen(const halvex::ComboButton& list) -> string { return list->selected().property("name"); }

// Removes the first item until none is left, so no index has to follow the shrinking list.
auto clear(halvex::ComboButton& list) -> void {
  while(list->itemCount()) list->remove(list->item(0));
}

// The name is attached before the item joins the list, so chosen can read it from then on.
// Selection comes after joining, because it is a choice among the list's items.
auto append(halvex::ComboButton& list, const string& text, const string& name, bool selected) -> void {
  halvex::ComboButtonItem item;
  item.setText(text);
  item.setProperty("name", name);
  list.append(item);
  if(selected) item.setSelected();
}

// Changes only what is shown; the item's name stays "None", which is what the settings and the
// drivers use.
auto noneText(const string& name) -> string { return name == "None" ? tr("Common.None") : name; }

// The driver names with the running one selected, and the active label.
auto fillDrivers(halvex::ComboButton& list, halvex::Label& active, const molv::vector<string>& names,
                 const string& running) -> void {
  clear(list);
  for(auto& name : names) append(list, noneText(name), name, name == running);
  active.setText(string{tr("Settings.Drivers.ActiveDriver"), ": ", noneText(running)});
  // Runs the list's change handler by hand, which sets the button's caption for the new selection.
  // For a driver list that handler changes no driver.
  list->doChange();
}

// Choosing the driver that already runs offers to reload it; choosing another offers to change to
// it.
auto caption(halvex::Button& button, const halvex::ComboButton& list, const string& running) -> void {
  button.setText(tr(chosen(list) == running ? "Settings.Drivers.Reload" : "Settings.Drivers.Change"));
}

// The message boxes take standard strings, unlike the widgets.
auto text(const char* key) -> std::string { return shellkit::translate(key); }

}

DriverSettings::DriverSettings() {
  appendHeading(videoDriverHeading);
  append(videoDriverBlock, {-1, 0});
  videoDriverBlock.append(videoDriverRow, {-1, 0});
  // The list type is spelled out because the widgets are of different classes, and a plain braced
  // list of their addresses would have no common type to deduce.
  for(auto* widget : std::initializer_list<halvex::Sizable*>{&videoDriverCaption, &videoDriverList, &videoDriverChange,
                                                            &videoDriverActive})
    videoDriverRow.append(*widget, {0, 0});
  videoDriverBlock.append(videoPropertyRow, {-1, 0});
  for(auto* widget : std::initializer_list<halvex::Sizable*>{&videoMonitorCaption, &videoMonitorList,
                                                            &videoFormatCaption, &videoFormatList})
    videoPropertyRow.append(*widget, {0, 0});
  append(videoToggleRow, {-1, 0});
  for(auto* box : {&videoExclusiveBox, &videoSyncBox, &videoGpuSyncBox}) videoToggleRow.append(*box, {0, 0});
  appendLine(videoLine);

  appendHeading(audioDriverHeading);
  append(audioDriverBlock, {-1, 0});
  audioDriverBlock.append(audioDriverRow, {-1, 0});
  for(auto* widget : std::initializer_list<halvex::Sizable*>{&audioDriverCaption, &audioDriverList, &audioDriverChange,
                                                            &audioDriverActive})
    audioDriverRow.append(*widget, {0, 0});
  audioDriverBlock.append(audioDeviceRow, {-1, 0});
  audioDeviceRow.append(audioDeviceCaption, {0, 0});
  audioDeviceRow.append(audioDeviceList, {0, 0});
  audioDriverBlock.append(audioPropertyRow, {-1, 0});
  for(auto* widget : std::initializer_list<halvex::Sizable*>{&audioFrequencyCaption, &audioFrequencyList,
                                                            &audioLatencyCaption, &audioLatencyList})
    audioPropertyRow.append(*widget, {0, 0});
  append(audioToggleRow, {-1, 0});
  for(auto* box : {&audioExclusiveBox, &audioSyncBox, &audioDynamicRateBox}) audioToggleRow.append(*box, {0, 0});
  appendLine(audioLine);

  appendHeading(inputDriverHeading);
  append(inputDriverBlock, {-1, 0});
  inputDriverBlock.append(inputDriverRow, {-1, 0});
  for(auto* widget : std::initializer_list<halvex::Sizable*>{&inputDriverCaption, &inputDriverList, &inputDriverChange,
                                                            &inputDriverActive})
    inputDriverRow.append(*widget, {0, 0});
  appendLine(inputLine);

  append(driverFiller, {-1, -1}, 0);
  append(presetHeading, {-1, 0}, 0);
  append(presetRequirements, {-1, 0});
  append(presetRow, {-1, 0});
  presetRow.append(adaptiveSyncButton, {0, 0});
  presetRow.append(dynamicRateButton, {0, 0});
}

// The settings window's native handle, given to message boxes as their owner.
auto DriverSettings::owner() -> void* { return (void*)settingsWindow.window->handle(); }

// Sets texts and handlers only. The driver-changed methods must follow to fill the lists and to
// tick or disable the boxes.
auto DriverSettings::create() -> void {
  string driverText{tr("Settings.Drivers.Driver"), ":"};
  string changeText = tr("Settings.Drivers.Change");
  auto& program = *settingsWindow.program;
  auto& video = settings.video;
  auto& audio = settings.audio;
  // A box that stores its setting and hands it to the running driver.
  auto box = [](halvex::CheckLabel& box, const char* key, const char* tip, bool& setting,
                const molv::function<void()>& apply) {
    box.setText(tr(key));
    box.setToolTip(tr(tip));
    // The handler outlives this call, so it refers to the member box and the global setting and
    // keeps its own copy of the apply function. The setting is written first because the update
    // functions take no argument and have to find the new value there.
    box.onToggle([&box, &setting, apply] {
      setting = box->checked();
      apply();
    });
  };

  heading(videoDriverHeading, tr("Common.Video"));
  videoDriverCaption.setText(driverText);
  videoDriverList.onChange([this] { videoDriverSelected(); });
  videoDriverChange.setText(changeText);
  videoDriverChange.onActivate([this] { changeVideoDriver(); });
  videoMonitorCaption.setText(string{tr("Settings.Drivers.Video.FullScreenMonitor"), ":"});
  videoMonitorCaption.setToolTip(tr("Settings.Drivers.Video.FullScreenMonitor.tooltip"));
  videoMonitorList.onChange([this] { videoMonitorSelected(); });
  videoFormatCaption.setText(string{tr("Settings.Drivers.Video.Format"), ":"});
  videoFormatList.onChange([this] { videoFormatSelected(); });
  box(videoExclusiveBox, "Settings.Drivers.ExclusiveMode", "Settings.Drivers.Video.ExclusiveMode.tooltip",
      video.exclusive, [&program] { program.updateVideoExclusive(); });
  // Synchronisation also decides the state of the main window's speed menu, so this box and its
  // audio counterpart report to syncBoxChanged after applying.
  box(videoSyncBox, "Settings.Drivers.Synchronize", "Settings.Drivers.Video.Synchronize.tooltip", video.blocking,
      [this, &program] {
        program.updateVideoBlocking();
        syncBoxChanged();
      });
  box(videoGpuSyncBox, "Settings.Drivers.Video.GpuSync", "Settings.Drivers.Video.GpuSync.tooltip", video.flush,
      [&program] { program.updateVideoFlush(); });
  line(videoLine);

  heading(audioDriverHeading, tr("Common.Audio"));
  audioDriverCaption.setText(driverText);
  audioDriverList.onChange([this] { audioDriverSelected(); });
  audioDriverChange.setText(changeText);
  audioDriverChange.onActivate([this] { changeAudioDriver(); });
  audioDeviceCaption.setText(string{tr("Settings.Drivers.Audio.OutputDevice"), ":"});
  audioDeviceList.onChange([this] { audioDeviceSelected(); });
  audioFrequencyCaption.setText(string{tr("Settings.Drivers.Audio.SampleRate"), ":"});
  audioFrequencyList.onChange([this] { audioFrequencySelected(); });
  audioLatencyCaption.setText(string{tr("Settings.Drivers.Audio.Latency"), ":"});
  audioLatencyList.onChange([this] { audioLatencySelected(); });
  box(audioExclusiveBox, "Settings.Drivers.ExclusiveMode", "Settings.Drivers.Audio.ExclusiveMode.tooltip",
      audio.exclusive, [&program] { program.updateAudioExclusive(); });
  box(audioSyncBox, "Settings.Drivers.Synchronize", "Settings.Drivers.Audio.Synchronize.tooltip", audio.blocking,
      [this, &program] {
        program.updateAudioBlocking();
        syncBoxChanged();
      });
  box(audioDynamicRateBox, "Settings.Drivers.Audio.DynamicRate", "Settings.Drivers.Audio.DynamicRate.tooltip",
      audio.dynamic, [&program] { program.updateAudioDynamic(); });
  line(audioLine);

  heading(inputDriverHeading, tr("Settings.Input"));
  inputDriverCaption.setText(driverText);
  inputDriverList.onChange([this] { inputDriverSelected(); });
  inputDriverChange.setText(changeText);
  inputDriverChange.setToolTip(tr("Settings.Drivers.Input.Reload.tooltip"));
  inputDriverChange.onActivate([this] { changeInputDriver(); });
  line(inputLine);

  heading(presetHeading, string{tr("Settings.Drivers.syncModePresets"), ":"});
  presetRequirements.setText(tr("Settings.Drivers.syncModePresets.requirements"));
  adaptiveSyncButton.setText(tr("Settings.Drivers.syncModePresets.AdaptiveSync"));
  adaptiveSyncButton.onActivate([this] { applyAdaptiveSync(); });
  dynamicRateButton.setText(tr("Settings.Drivers.syncModePresets.DynamicRateControl"));
  dynamicRateButton.onActivate([this] { applyDynamicRateControl(); });
}

// Rebuilds the video part for the driver now running. Names and states come from the driver and
// not from the settings, so the page shows what is in effect.
auto DriverSettings::videoDriverChanged() -> void {
  auto& video = *settingsWindow.program->video;
  fillDrivers(videoDriverList, videoDriverActive, kestrin::Video::hasDrivers(), video.driver());
  fillVideoMonitors();
  fillVideoFormats();
  // A feature the driver lacks leaves its box visible but disabled, and the presets then pass over
  // it.
  videoExclusiveBox.setChecked(video.exclusive()).setEnabled(video.hasExclusive());
  videoSyncBox.setChecked(video.blocking()).setEnabled(video.hasBlocking());
  videoGpuSyncBox.setChecked(video.flush()).setEnabled(video.hasFlush());
  data()->relayout();
}

auto DriverSettings::audioDriverChanged() -> void {
  auto& audio = *settingsWindow.program->audio;
  fillDrivers(audioDriverList, audioDriverActive, kestrin::Audio::hasDrivers(), audio.driver());
  // The device comes first, as the rates and latencies on offer may depend on it.
  fillAudioDevices();
  fillAudioFrequencies();
  fillAudioLatencies();
  audioExclusiveBox.setChecked(audio.exclusive()).setEnabled(audio.hasExclusive());
  audioSyncBox.setChecked(audio.blocking()).setEnabled(audio.hasBlocking());
  audioDynamicRateBox.setChecked(audio.dynamic()).setEnabled(audio.hasDynamic());
  data()->relayout();
}

auto DriverSettings::inputDriverChanged() -> void {
  auto running = settingsWindow.program->input->driver();
  fillDrivers(inputDriverList, inputDriverActive, kestrin::Input::hasDrivers(), running);
  data()->relayout();
}

// The running drivers and what they run with; the lists keep their entries.
auto DriverSettings::refresh() -> void {
  auto& program = *settingsWindow.program;
  auto& video = *program.video;
  auto& audio = *program.audio;
  // Puts back a driver that was picked but never applied. The caption is then worked out by
  // calling the handler directly, since the selection may have moved.
  showEntry(videoDriverList, "name", video.driver());
  videoDriverSelected();
  showEntry(videoMonitorList, "name", video.monitor());
  showEntry(videoFormatList, "name", video.format());
  videoExclusiveBox.setChecked(video.exclusive());
  videoSyncBox.setChecked(video.blocking());
  videoGpuSyncBox.setChecked(video.flush());
  showEntry(audioDriverList, "name", audio.driver());
  audioDriverSelected();
  showEntry(audioDeviceList, "name", audio.device());
  // Entries are found by name, and a number's name is its decimal text, so 48000 is looked up as
  // "48000".
  showEntry(audioFrequencyList, "name", string{audio.frequency()});
  showEntry(audioLatencyList, "name", string{audio.latency()});
  audioExclusiveBox.setChecked(audio.exclusive());
  audioSyncBox.setChecked(audio.blocking());
  audioDynamicRateBox.setChecked(audio.dynamic());
  showEntry(inputDriverList, "name", program.input->driver());
  inputDriverSelected();
}

// Compares the selection with the running driver, not with the stored setting.
auto DriverSettings::videoDriverSelected() -> void {
  caption(videoDriverChange, videoDriverList, settingsWindow.program->video->driver());
}

auto DriverSettings::audioDriverSelected() -> void {
  caption(audioDriverChange, audioDriverList, settingsWindow.program->audio->driver());
}

auto DriverSettings::inputDriverSelected() -> void {
  caption(inputDriverChange, inputDriverList, settingsWindow.program->input->driver());
}

// The steps shared by the three kinds of driver. The caller supplies the list, the setting to
// write and the program's method that starts the driver. A result of false means the user refused
// and nothing was changed, so the caller leaves the page alone.
auto DriverSettings::changeDriver(const halvex::ComboButton& list, string& setting, void (Program::*update)()) -> bool {
  auto name = chosen(list);
  auto& program = *settingsWindow.program;
  // The name is stored only once the user agrees: a refused driver must not
  // be the one the next start uses.
  if(program.emulator && program.emulator->loaded() && name != "None") {
    // Asked only while a game is loaded and a real driver is chosen; "None" goes ahead without a
    // question.
    if(!shellkit::confirm("Settings.Drivers.changeConfirm", owner())) return false;
  }
  setting = name;
  // The game's memory and undo state are saved before the driver is replaced, so a failure while
  // the new one starts comes after them.
  program.saveMemory();
  program.saveUndoState();
  (program.*update)();
  // Written only once the update has returned. If starting the driver ends the program, this call
  // has not yet made it the choice for the next start.
  settings.save();
  return true;
}

auto DriverSettings::changeVideoDriver() -> void {
  // The page is rebuilt only after a change. It reads the running driver's name, so it stays right
  // even if that is not the driver asked for.
  if(changeDriver(videoDriverList, settings.video.driver, &Program::updateVideoDriver)) videoDriverChanged();
}

auto DriverSettings::changeAudioDriver() -> void {
  if(changeDriver(audioDriverList, settings.audio.driver, &Program::updateAudioDriver)) audioDriverChanged();
}

auto DriverSettings::changeInputDriver() -> void {
  if(changeDriver(inputDriverList, settings.input.driver, &Program::updateInputDriver)) inputDriverChanged();
}

// An option list: one entry per offered value, the driver's current one
// selected (else the first); usable only with a choice to make.
template<typename T, typename Show>
static auto fillOptions(halvex::ComboButton& list, const molv::vector<T>& values, const T& current, Show show) -> void {
  clear(list);
  // The name is the plain value, whatever the shown text looks like, so that the selection
  // handlers can turn it back into a setting.
  for(auto& value : values) append(list, show(value), string{value}, value == current);
  // With no entry or a single one there is nothing to choose, and the list is disabled.
  list.setEnabled(list->itemCount() > 1);
}

auto DriverSettings::fillVideoMonitors() -> void {
  molv::vector<string> names;
  // Monitors are asked of the video class, not of the running driver, and only their names are
  // needed here.
  for(auto& monitor : kestrin::Video::hasMonitors()) names.append(monitor.name);
  auto current = settingsWindow.program->video->monitor();
  fillOptions(videoMonitorList, names, current, [](const string& name) { return name; });
  data()->relayout();
  // Stores and applies the selection. If the driver's monitor is no longer among the names, the
  // first entry takes its place in the setting too.
  videoMonitorSelected();
}

auto DriverSettings::fillVideoFormats() -> void {
  auto& video = *settingsWindow.program->video;
  fillOptions(videoFormatList, video.hasFormats(), video.format(), [](const string& name) { return name; });
  data()->relayout();
  // As with monitors, the format that ends up selected is stored and handed to the driver.
  videoFormatSelected();
}

// Unlike the monitor and format lists, this one does not store or apply its selection afterwards.
// Only a choice by the user reaches audioDeviceSelected.
auto DriverSettings::fillAudioDevices() -> void {
  auto& audio = *settingsWindow.program->audio;
  fillOptions(audioDeviceList, audio.hasDevices(), audio.device(),
              [](const string& name) { return name == "Default" ? tr("Common.Default") : name; });
  data()->relayout();
}

auto DriverSettings::fillAudioFrequencies() -> void {
  auto& audio = *settingsWindow.program->audio;
  fillOptions(audioFrequencyList, audio.hasFrequencies(), audio.frequency(),
              [](uint32_t hertz) { return string{hertz, " ", tr("Common.Hz")}; });
  // The audio page shows the same rate, so its label is renewed along with this list.
  settingsWindow.audio.showRate();
  data()->relayout();
}

auto DriverSettings::fillAudioLatencies() -> void {
  auto& audio = *settingsWindow.program->audio;
  fillOptions(audioLatencyList, audio.hasLatencies(), audio.latency(),
              [](uint32_t latency) { return string{latency}; });
  data()->relayout();
}

auto DriverSettings::videoMonitorSelected() -> void {
  settings.video.monitor = chosen(videoMonitorList);
  settingsWindow.program->updateVideoMonitor();
}

auto DriverSettings::videoFormatSelected() -> void {
  settings.video.format = chosen(videoFormatList);
  settingsWindow.program->updateVideoFormat();
}

// The device is applied before the two lists are filled, because they ask the driver what it
// offers. They select the driver's own values and leave the stored rate and latency as they were.
auto DriverSettings::audioDeviceSelected() -> void {
  settings.audio.device = chosen(audioDeviceList);
  settingsWindow.program->updateAudioDevice();
  // Another device may offer other rates and latencies.
  fillAudioFrequencies();
  fillAudioLatencies();
}

auto DriverSettings::audioFrequencySelected() -> void {
  // Reads the entry's name, such as "48000", and not its shown text, which also carries the unit.
  settings.audio.frequency = uint32_t(molv::toNatural(chosen(audioFrequencyList)));
  settingsWindow.program->updateAudioFrequency();
}

auto DriverSettings::audioLatencySelected() -> void {
  settings.audio.latency = uint32_t(molv::toNatural(chosen(audioLatencyList)));
  settingsWindow.program->updateAudioLatency();
}

// Passes both boxes on whichever one changed, since the speed menu depends on the two together.
auto DriverSettings::syncBoxChanged() -> void {
  settingsWindow.mainWindow->updateSpeedMenu(videoSyncBox->checked(), audioSyncBox->checked());
}

// Acts like a click, but only where it makes a difference. A disabled box or one already in the
// wanted state is left alone, which spares the driver a needless update. The handler is run by
// hand so that the setting and the driver follow the box.
auto DriverSettings::setBox(halvex::CheckLabel& box, bool checked) -> void {
  if(!box->enabled() || box->checked() == checked) return;
  box.setChecked(checked);
  box->doToggle();
}

auto DriverSettings::applyAdaptiveSync() -> void {
  // Audio synchronisation sets the pace in this mode, so without it nothing is changed and the
  // failure is reported. The other boxes are set only where the driver allows them.
  if(!audioSyncBox->enabled()) {
    shellkit::showError(text("Settings.Drivers.syncModePresets.AdaptiveSync.failure"), text("Common.Failure"), owner());
    return;
  }
  setBox(videoExclusiveBox, true);
  // Video synchronisation goes off and audio synchronisation on, leaving the sound as the one that
  // is waited for.
  setBox(videoSyncBox, false);
  setBox(audioSyncBox, true);
  setBox(audioDynamicRateBox, false);
  shellkit::showInfo(text("Settings.Drivers.syncModePresets.AdaptiveSync.success"), text("Common.Success"), owner());
}

auto DriverSettings::applyDynamicRateControl() -> void {
  // This mode needs both video synchronisation and dynamic rate. Both are tested before any box
  // changes, so a refusal leaves the settings as they were.
  if(!videoSyncBox->enabled() || !audioDynamicRateBox->enabled()) {
    shellkit::showError(text("Settings.Drivers.syncModePresets.DynamicRateControl.failure"), text("Common.Failure"),
                        owner());
    return;
  }
  // Video synchronisation is switched on before audio synchronisation goes off. Coming from the
  // adaptive preset, one of the two is therefore on throughout.
  setBox(videoSyncBox, true);
  setBox(audioExclusiveBox, true);
  setBox(audioSyncBox, false);
  setBox(audioDynamicRateBox, true);
  shellkit::showInfo(text("Settings.Drivers.syncModePresets.DynamicRateControl.success"), text("Common.Success"),
                     owner());
}
