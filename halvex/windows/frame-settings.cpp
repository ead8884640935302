#include <halvex/windows/frame-settings.hpp>

#include <molv/directory.hpp>
#include <molv/file-buffer.hpp>
#include <molv/file.hpp>
#include <molv/markup/qel.hpp>
#include <molv/path.hpp>

namespace halvex {

auto FrameBounds::clamped() const -> FrameBounds {
  if(x > 100 || y > 100 || width > 100 || height > 100) return {};
  return *this;
}

auto FrameBounds::measure(int32_t wl, int32_t wt, int32_t wr, int32_t wb, int32_t fl, int32_t ft, int32_t fr, int32_t fb) -> FrameBounds {
  int32_t x = fl - wl, y = ft - wt;
  return FrameBounds{uint32_t(x), uint32_t(y), uint32_t(wr - fr + x), uint32_t(wb - fb + y)}.clamped();
}

namespace {
struct Field { const char* path; FrameBounds FrameSettings::*kind; uint32_t FrameBounds::*value; };
const Field fields[] = {
  {"extendedFrameBounds/popup/x", &FrameSettings::popup, &FrameBounds::x},
  {"extendedFrameBounds/popup/y", &FrameSettings::popup, &FrameBounds::y},
  {"extendedFrameBounds/popup/width", &FrameSettings::popup, &FrameBounds::width},
  {"extendedFrameBounds/popup/height", &FrameSettings::popup, &FrameBounds::height},
  {"extendedFrameBounds/fixed/x", &FrameSettings::fixed, &FrameBounds::x},
  {"extendedFrameBounds/fixed/y", &FrameSettings::fixed, &FrameBounds::y},
  {"extendedFrameBounds/fixed/width", &FrameSettings::fixed, &FrameBounds::width},
  {"extendedFrameBounds/fixed/height", &FrameSettings::fixed, &FrameBounds::height},
  {"extendedFrameBounds/resizable/x", &FrameSettings::resizable, &FrameBounds::x},
  {"extendedFrameBounds/resizable/y", &FrameSettings::resizable, &FrameBounds::y},
  {"extendedFrameBounds/resizable/width", &FrameSettings::resizable, &FrameBounds::width},
  {"extendedFrameBounds/resizable/height", &FrameSettings::resizable, &FrameBounds::height},
};
}

auto FrameSettings::defaultPath() -> molv::string {
  return {molv::Path::userData(), "halvex/windows.qel"};
}

auto FrameSettings::instance() -> FrameSettings& {
  static FrameSettings settings = [] {
    FrameSettings s;
    s.load(defaultPath());
    return s;
  }();
  return settings;
}

auto FrameSettings::parse(const molv::string& text) -> bool {
  auto document = molv::qel::unserialize(text, " ");
  bool blank = true;
  for(char c : text) if(c != ' ' && c != '\t' && c != '\r' && c != '\n') { blank = false; break; }
  if(!blank && document->children.size() == 0) return false;
  FrameSettings loaded = *this;
  for(auto& field : fields) {
    auto node = document[field.path];
    if(node) (loaded.*field.kind).*field.value = uint32_t(molv::toNatural(node.text()));
  }
  // Loaded values are trusted no more than measured ones.
  popup = loaded.popup.clamped();
  fixed = loaded.fixed.clamped();
  resizable = loaded.resizable.clamped();
  return true;
}

auto FrameSettings::serialize() const -> molv::string {
  molv::Markup::Node document;
  for(auto& field : fields) document(field.path)->value = molv::string((this->*field.kind).*field.value);
  return molv::qel::serialize(document, " ");
}

auto FrameSettings::load(const molv::string& path) -> void {
  this->path = path;
  auto bytes = molv::file::read(path);
  molv::string text;
  for(auto byte : bytes) { char c[2] = {char(byte), 0}; text.append((const char*)c); }
  unreadable = !parse(text);
}

auto FrameSettings::save() -> bool {
  if(unreadable || path.size() == 0) return false;
  auto folder = molv::Path::absoluteFolder(path);
  molv::directory::create(folder);
  auto text = serialize();
  molv::file_buffer fp;
  if(!fp.open(path, molv::file_mode::write)) return false;
  for(char byte : text) fp.write(uint8_t(byte));
  return fp.close();
}

auto FrameSettings::store(FrameBounds& kind, FrameBounds measured) -> void {
  measured = measured.clamped();
  if(kind == measured) return;
  kind = measured;
  save();
}

}
