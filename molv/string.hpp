#pragma once

// The string type of the library with all its operations: building, comparing,
// searching, editing, splitting and joining (molv::vector<molv::string>),
// slicing, printing, and numbers read from and written to text.

#include <molv/string/string.hpp>
#include <molv/string/list.hpp>
#include <molv/string/number.hpp>
