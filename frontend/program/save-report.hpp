#pragma once

// The game's own files (save RAM, chip memories, clocks) that could not be
// written. A file is told about once, when it first fails; it stays listed
// until a later write of it reaches the disk whole.

#include <molv/string.hpp>
#include <molv/vector.hpp>

class SaveReport {
public:
  // The outcome of one write of the named file; true when the file has
  // just begun to fail (the moment to tell the user).
  auto written(const molv::string& name, bool whole) -> bool;
  // The failing files' names, joined by ", "; empty when all were written.
  auto names() const -> molv::string;
  auto failing() const -> bool { return _failing.size() != 0; }
  auto reset() -> void { _failing.reset(); }

private:
  molv::vector<molv::string> _failing;
};
