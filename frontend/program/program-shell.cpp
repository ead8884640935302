/*
 * Answers the filter and overscan queries from the global settings and passes status updates to
 * the global program.
 */
#include <frontend/program/program-shell.hpp>

#include <frontend/program/program.hpp>
#include <frontend/settings/settings.hpp>

auto ProgramShell::checkedFilter() -> molv::string { return settings.video.filter; }

auto ProgramShell::showOverscan() -> bool { return settings.video.overscan; }

auto ProgramShell::updateStatus() -> void { program.updateStatus(); }
