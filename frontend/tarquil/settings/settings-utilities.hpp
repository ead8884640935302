#pragma once

#include <frontend/settings-panels/settings-utilities.hpp>
