#include <halvex/windows/metrics.hpp>

#include <algorithm>
#include <cmath>

namespace halvex::metrics {

auto fontFace(const molv::string& family) -> molv::string {
  if(family.size() == 0 || family == Font::Sans) return "Tahoma";
  if(family == Font::Serif) return "Georgia";
  if(family == Font::Mono) return "Lucida Console";
  return family;
}

auto fontHeight(float points, float dpi) -> int32_t {
  if(points == 0) points = 8;
  float product = points * dpi;
  return -int32_t(std::trunc(double(product) / 72.0 + 0.5));
}

auto buttonSize(Size icon, Size text, float blankHeight, uint32_t orientation, bool bordered) -> Size {
  bool hasIcon = bool(icon), hasText = bool(text);
  float gap = hasIcon && hasText ? 5 : 0;
  float w = 0, h = 0;
  if(orientation == 0) {
    w = icon.width() + gap + text.width();
    h = std::max(icon.height(), text.height());
  } else if(orientation == 1) {
    w = std::max(icon.width(), text.width());
    h = icon.height() + gap + text.height();
  }
  return {w + (bordered && hasText ? 20 : 10), std::max(h, blankHeight) + 10};
}

auto trackSize(Size limit, Geometry margin) -> Size {
  if(!limit) return {};
  return {std::trunc(limit.width() + margin.width()), std::trunc(limit.height() + margin.height())};
}

auto toolTipPosition(Position cursor, Size size, Geometry area) -> Position {
  float x = cursor.x(), y = cursor.y() + 18;
  float right = area.x() + area.width(), bottom = area.y() + area.height();
  if(x + size.width() >= right) x = right - size.width();
  if(y + size.height() >= bottom) y = bottom - size.height();
  x = std::max(x, area.x());
  y = std::max(y, area.y());
  return {x, y};
}

auto frameInside(Geometry frame, Geometry area, bool onMonitor, bool resizable) -> Geometry {
  float width = frame.width(), height = frame.height();
  if(resizable) width = std::min(width, area.width()), height = std::min(height, area.height());
  auto place = [](float position, float size, float start, float room, bool kept) {
    if(!kept) return std::max(start, std::trunc(start + (room - size) / 2));
    position = std::min(position, start + room - size);
    return std::max(position, start);
  };
  return {place(frame.x(), width, area.x(), area.width(), onMonitor),
          place(frame.y(), height, area.y(), area.height(), onMonitor), width, height};
}

}
