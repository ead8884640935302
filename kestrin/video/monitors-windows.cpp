/*
 * Lists the monitors by having Windows call enumerate for each, which appends a record to the
 * caller's vector.
 */
#include <kestrin/video.hpp>

#include <molv/utf16.hpp>

#include <windows.h>

namespace kestrin {

namespace {
  auto CALLBACK enumerate(HMONITOR handle, HDC, LPRECT rect, LPARAM parameter) -> BOOL {
    // The vector is a local of enumerateMonitors; EnumDisplayMonitors returns only after the last
    // callback, so the pointer stays good.
    auto& records = *(molv::vector<MonitorRecord>*)parameter;
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    // TRUE goes on to the next monitor; FALSE would end the list here.
    if(!GetMonitorInfoW(handle, &info)) return TRUE;
    MonitorRecord record;
    record.deviceName = molv::utf8_text(info.szDevice).buffer;
    DISPLAY_DEVICEW display{};
    display.cb = sizeof(display);
    if(EnumDisplayDevicesW(info.szDevice, 0, &display, 0)) record.deviceString = molv::utf8_text(display.DeviceString).buffer;
    record.primary = info.dwFlags & MONITORINFOF_PRIMARY;
    // Desktop coordinates, negative for a monitor left of the primary or above it.
    record.left = rect->left;
    record.top = rect->top;
    record.right = rect->right;
    record.bottom = rect->bottom;
    records.append(record);
    return TRUE;
  }
}

auto enumerateMonitors() -> molv::vector<MonitorRecord> {
  molv::vector<MonitorRecord> records;
  EnumDisplayMonitors(nullptr, nullptr, enumerate, (LPARAM)&records);
  return records;
}

}
