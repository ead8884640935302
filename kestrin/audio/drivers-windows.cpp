/*
 * Turns a driver name into a new driver bound to the given owner; names must match exactly, and an
 * unknown one gives null.
 */
#include <kestrin/audio/directsound.hpp>
#include <kestrin/audio/wasapi.hpp>
#include <kestrin/audio/waveout.hpp>
#include <kestrin/audio/xaudio2.hpp>

namespace kestrin {

auto constructAudioDriver(Audio& owner, const molv::string& name) -> AudioDriver* {
  if(name == "DirectSound 7.0") return new AudioDirectSound(owner);
  if(name == "waveOut") return new AudioWaveOut(owner);
  if(name == "WASAPI") return new AudioWASAPI(owner);
  if(name == "XAudio 2.1") return new AudioXAudio2(owner);
  return nullptr;
}

}
