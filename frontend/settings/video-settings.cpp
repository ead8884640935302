/*
 * Builds the video page and ties its controls to settings.video. The constructor only lays the
 * controls out; create gives them texts and handlers, and refresh moves them to the stored values.
 * Each slider callback stores its position, rewrites the value label and has the program update
 * its palette.
 */
#include "video-settings.hpp"

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>

#include "settings-window.hpp"

VideoSettings::VideoSettings() {
  appendHeading(colourHeading);
  append(colourTable, {-1, 0});
  for(auto* row : {&luminance, &saturation, &gamma}) row->appendTo(colourTable);
  append(dimmingOption, {-1, 0});
  append(snowOption, {-1, 0});
}

auto VideoSettings::create() -> void {
  heading(colourHeading, tr("Settings.Video.ColorAdjustment"));
  createSliderTable(colourTable, 3);
  auto& video = settings.video;
  luminance.create(tr("Settings.Video.Luminance"), 101, [this, &video] {
    video.luminance = luminance.position();
    luminance.value.setText(percent(video.luminance));
    settingsWindow.program->updateVideoPalette();
  });
  saturation.create(tr("Settings.Video.Saturation"), 201, [this, &video] {
    video.saturation = saturation.position();
    saturation.value.setText(percent(video.saturation));
    settingsWindow.program->updateVideoPalette();
  });
  // Slider positions 0 to 100 stand for gamma 100 to 200, so position 50 is stored and shown as
  // 150.
  gamma.create(tr("Settings.Video.Gamma"), 101, [this, &video] {
    video.gamma = gamma.position() + 100;
    gamma.value.setText(percent(video.gamma));
    settingsWindow.program->updateVideoPalette();
  });

  dimmingOption.setText(tr("Settings.Video.DimVideoWhenIdle"));
  dimmingOption.setToolTip(tr("Settings.Video.DimVideoWhenIdle.tooltip"));
  dimmingOption.onToggle([this, &video] { video.dimming = dimmingOption->checked(); });
  snowOption.setText(tr("Settings.Video.DrawSnowEffectWhenIdle"));
  snowOption.onToggle([this, &video] {
    video.snow = snowOption->checked();
    auto emulator = settingsWindow.program->emulator;
    // The viewport is cleared as idle unless an emulator exists and has a game loaded.
    settingsWindow.mainWindow->clearViewport(!(emulator && emulator->loaded()));
  });
  // Comes last, as the first show of each row runs the change callback set above.
  refresh();
}

auto VideoSettings::refresh() -> void {
  auto& video = settings.video;
  luminance.show(video.luminance);
  saturation.show(video.saturation);
  // Signed arithmetic, so a stored gamma of 80 gives -20, which show clamps to 0, instead of
  // wrapping to a huge position.
  gamma.show(int64_t(video.gamma) - 100);
  dimmingOption.setChecked(video.dimming);
  snowOption.setChecked(video.snow);
}
