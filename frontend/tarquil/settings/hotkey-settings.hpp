#pragma once

#include <frontend/settings-panels/hotkey-settings.hpp>
