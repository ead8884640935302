#pragma once

#include <frontend/settings-panels/input-settings.hpp>
