/*
 * Points platform at a default host before any dynamic initialiser runs.
 */
#include <emulator/platform.hpp>

namespace Emulator {

namespace {
  constinit Platform defaults;
}

constinit Platform* platform = &defaults;

}
