#include <kestrin/audio.hpp>
#include <kestrin/input.hpp>
#include <kestrin/video.hpp>

namespace kestrin {

// Each holds the "None" driver until the front end creates one; the front
// end puts "None" back before the process ends, so no device outlives COM.
Video video;
Audio audio;
Input input;

}
