/*
 * Lets the user adjust the sound while it plays, through three sliders and a mute option. The
 * constructor places the widgets, and create adds texts and handlers and ends in refresh, which
 * loads the stored values. A handler writes its setting first and then has the program apply it,
 * so settingsWindow.program must be set before one runs.
 */
#include "audio-settings.hpp"

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>

#include "settings-window.hpp"

// Only a positive number needs a sign added; a negative one brings its own.
auto skewText(int32_t skew) -> molv::string { return molv::string{skew > 0 ? "+" : "", skew}; }

AudioSettings::AudioSettings() {
  appendHeading(effectsHeading);
  append(effectsTable, {-1, 0});
  for(auto* row : {&skew, &volume, &balance}) row->appendTo(effectsTable);
  append(muteUnfocusedOption, {-1, 0});
  append(rateLabel, {-1, 0});
}

auto AudioSettings::create() -> void {
  heading(effectsHeading, tr("Settings.Audio.Effects"));
  createSliderTable(effectsTable, 3);
  auto& audio = settings.audio;
  auto tip = [](SliderRow& row, const char* key) {
    row.name.setToolTip(tr(key));
    row.value.setToolTip(tr(key));
  };
  // Positions 0 to 10000 stand for a skew of -5000 to 5000, so 5012 is stored as 12 and shown as
  // "+12". The conversion to a signed type comes before the subtraction, so the lower half can go
  // negative.
  skew.create(tr("Settings.Audio.Skew"), 10001, [this, &audio] {
    audio.skew = int32_t(skew.position()) - 5000;
    skew.value.setText(skewText(audio.skew));
    // The "None" driver takes the skew with its next frequency update.
    auto& program = *settingsWindow.program;
    if(program.audio->driver() != "None") program.updateAudioFrequency();
  });
  tip(skew, "Settings.Audio.Skew.tooltip");
  volume.create(tr("Settings.Audio.Volume"), 201, [this, &audio] {
    audio.volume = volume.position();
    volume.value.setText(percent(audio.volume));
    settingsWindow.program->updateAudioEffects();
  });
  tip(volume, "Settings.Audio.Volume.tooltip");
  balance.create(tr("Settings.Audio.Balance"), 101, [this, &audio] {
    audio.balance = balance.position();
    balance.value.setText(percent(audio.balance));
    settingsWindow.program->updateAudioEffects();
  });
  tip(balance, "Settings.Audio.Balance.tooltip");

  muteUnfocusedOption.setText(tr("Settings.Audio.MuteWhenUnfocused"));
  muteUnfocusedOption.onToggle([this, &audio] {
    audio.muteUnfocused = muteUnfocusedOption->checked();
    // The mute follows the choice at once, not at the next focus change.
    auto& program = *settingsWindow.program;
    // Passing the present focus back changes no focus, but makes setFocused work out the mute flag
    // again from the new setting.
    program.setFocused(program.focused());
  });
  refresh();
}

auto AudioSettings::refresh() -> void {
  auto& audio = settings.audio;
  // The reverse of the slider's handler: a skew of -5000 gives position 0, and no skew gives 5000.
  skew.show(int64_t(audio.skew) + 5000);
  volume.show(audio.volume);
  balance.show(audio.balance);
  muteUnfocusedOption.setChecked(audio.muteUnfocused);
  showRate();
}

auto AudioSettings::showRate() -> void {
  auto program = settingsWindow.program;
  // The label keeps its text until there is a program to ask.
  if(!program) return;
  auto& driver = *program->audio;
  rateLabel.setText(molv::string{tr("Settings.Drivers.Audio.SampleRate"), ": ", driver.frequency(), " ",
                                 tr("Common.Hz"), " (", driver.driver(), ")"});
}
