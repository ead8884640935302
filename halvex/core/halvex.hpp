#pragma once

// The whole portable toolkit.

#include <halvex/core/application.hpp>
#include <halvex/core/backend.hpp>
#include <halvex/core/handles.hpp>
#include <halvex/core/keyboard.hpp>
#include <halvex/core/native-menu.hpp>
