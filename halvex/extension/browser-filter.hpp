#pragma once

// The file browser's filters: entries of a name, "|" and patterns joined by
// ":", and the case-sensitive byte matching of names against them.

#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace halvex::browser {

// The text before the first "|" (the whole entry without one).
auto filterName(const molv::string& entry) -> molv::string;
// The text after the first "|" (the whole entry without one), split at every ":".
auto filterPatterns(const molv::string& entry) -> molv::vector<molv::string>;
// The whole name matches: "*" any run of bytes, "?" exactly one byte.
auto matches(const molv::string& name, const molv::string& pattern) -> bool;
auto matchesAny(const molv::string& name, const molv::vector<molv::string>& patterns) -> bool;
// The name holds the search text, A-Z and a-z counting as equal.
auto containsFolded(const molv::string& name, const molv::string& search) -> bool;

}
