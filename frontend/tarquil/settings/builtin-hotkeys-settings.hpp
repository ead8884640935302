#pragma once

#include <frontend/settings-panels/builtin-hotkeys-settings.hpp>
