/*
 * Supplies the do-nothing defaults that serve until a backend is installed, and the pointer that
 * chooses between the two. The factories pair each listed object class with its peer class and
 * bind the new peer to the object passed in.
 */
#include <halvex/core/backend.hpp>

#include <halvex/core/handles.hpp>
#include <halvex/core/native-menu.hpp>

namespace halvex {

#define HALVEX_FACTORY(m, p) auto Backend::create(m& object) -> p* { return new p(object); }
HALVEX_PEER_CLASSES(HALVEX_FACTORY)
#undef HALVEX_FACTORY

auto Backend::nativeMenu() -> NativeMenu& {
  static NativeMenu none;
  return none;
}

auto Backend::browseFolder(const molv::string&, const molv::string&, uintptr_t) -> molv::string { return {}; }

auto Backend::browseFile(bool, const molv::string&, const molv::string&, const molv::string&, const molv::vector<molv::string>&, uintptr_t) -> molv::string { return {}; }

auto Backend::message(uint32_t, uint32_t, const molv::string&, const molv::string&, uintptr_t) -> uint32_t { return 0; }

namespace {
Backend* installed = nullptr;
}

auto backend() -> Backend& {
  static Backend none;
  return installed ? *installed : none;
}

// Only the pointer is kept and nothing here deletes it, so the caller must keep the backend alive
// while it is installed.
auto setBackend(Backend* backend) -> void { installed = backend; }

auto Group::menuRadioItems() const -> molv::vector<MenuRadioItem> {
  molv::vector<MenuRadioItem> result;
  for(auto& member : data()->objects()) {
    // The cast tests the real type, so other kinds of object in the group are skipped.
    if(!dynamic_cast<mMenuRadioItem*>(member.data())) continue;
    MenuRadioItem item(member->handle());
    if(item) result.append(item);
  }
  return result;
}

}
