#include <frontend/program/runner.hpp>

#include <frontend/settings/settings.hpp>

auto Runner::inactive(bool locked) -> bool {
  if(locked) return true;
  if(host->quitting()) return true;
  if(!emulator || !emulator->loaded()) return true;
  if(host->paused()) return true;
  if(host->frameAdvance() && frameAdvanceLock) return true;
  if(window->focused()) return false;
  return settings.input.defocus.value() == Defocus::Pause;
}

auto Runner::pass(bool locked) -> Pass {
  host->updateStatus();
  host->pollVideo();
  if(window->modal()) {
    host->clearAudio();
    return Pass::Modal;
  }
  host->pollInput();
  if(inactive(locked)) {
    host->clearAudio();
    host->sleep(20000);
    return Pass::Inactive;
  }
  rewindRun();
  framing = true;
  frame();
  framing = false;
  if(settings.emulator.autoSaveMemory.enable) {
    uint64_t now = host->seconds();
    // An interval of 0 would write the cartridge memory every frame.
    uint64_t interval = settings.emulator.autoSaveMemory.interval;
    if(now - autoSaveTime >= (interval < 1 ? 1 : interval)) {
      autoSaveTime = now;
      emulator->save();
    }
  }
  return Pass::Ran;
}

auto Runner::rewindMode(Rewind::Mode mode) -> void {
  rewind.mode = mode;
  rewind.counter = 0;
}

auto Runner::rewindReset() -> void {
  rewind.mode = Rewind::Playing;
  rewind.counter = 0;
  rewind.history.reset();
  rewind.frequency = settings.rewind.frequency;
  rewind.length = settings.rewind.length;
  if(rewind.length < MinimumLength) rewind.length = MinimumLength;
  if(rewind.length > MaximumLength) rewind.length = MaximumLength;
}

auto Runner::rewindRun() -> void {
  // A movie's log holds every poll in order: stepping back would break it.
  if(rewind.frequency == 0 || movieActive || !emulator) return;

  if(rewind.mode == Rewind::Playing) {
    if(rewind.counter + 1 < rewind.frequency) {
      rewind.counter++;
      return;
    }
    rewind.counter = 0;
    auto snapshot = emulator->serialize(false);
    // A machine that cannot be captured now keeps its older history.
    if(snapshot.size() == 0) return;
    if(rewind.history.size() >= rewind.length) rewind.history.removeLeft();
    rewind.history.append(std::move(snapshot));
    return;
  }

  if(rewind.history.size() == 0) return rewindMode(Rewind::Playing);
  if(rewind.counter + 1 < rewind.frequency / 4) {
    rewind.counter++;
    return;
  }
  rewind.counter = 0;
  auto snapshot = rewind.history.takeRight();
  molv::serializer state(snapshot.data(), snapshot.size());
  if(rewind.history.size() == 0) {
    host->showMessage("Rewind.HistoryExhausted");
    rewindReset();
  }
  emulator->unserialize(state, true);
}

auto Runner::frame() -> void {
  if(!emulator) return;
  uint32_t frames = settings.emulator.runAhead.frames;
  if(frames == 0 || movieActive || host->fastForwarding() || host->rewinding()) return emulator->run();
  if(snapshotsFail) {
    // Plain frames until a snapshot can be taken again: running ahead now
    // would cost a second frame every pass.
    emulator->run();
    snapshotsFail = !takeAheadState();
    return;
  }
  runAhead(frames < MaximumRunAhead ? frames : MaximumRunAhead);
}

auto Runner::takeAheadState() -> bool {
  if(emulator->serialize(aheadState, false)) return true;
  // The first state, or one of another size (another game, a chip that
  // came up): a new buffer.
  aheadState = emulator->serialize(false);
  return aheadState.size() != 0;
}

auto Runner::runAhead(uint32_t frames) -> void {
  emulator->setRunAhead(true);
  emulator->run();
  if(!takeAheadState()) {
    // Nothing to come back to: the silent frame stays, and one plain frame
    // gives this pass its picture and sound.
    emulator->setRunAhead(false);
    emulator->run();
    snapshotsFail = true;
    return;
  }
  for(uint32_t n = 1; n < frames; n++) emulator->run();
  emulator->setRunAhead(false);
  emulator->run();
  aheadState.setMode(molv::serializer::Load);
  if(!emulator->unserialize(aheadState, true)) {
    // The machine now stands frames ahead of where it should: never let it
    // run at several times its speed unnoticed.
    settings.emulator.runAhead.frames = 0;
    host->showMessage("Settings.Enhancements.RunAhead.turnedOff");
  }
}
