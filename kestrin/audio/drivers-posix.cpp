#include <kestrin/audio.hpp>

namespace kestrin {

// Every audio driver of the layer is a Windows one.
auto constructAudioDriver(Audio&, const molv::string&) -> AudioDriver* { return nullptr; }

}
