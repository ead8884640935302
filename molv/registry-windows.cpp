// Registry removal through the shell's helpers.

#include <molv/registry.hpp>

#include <windows.h>
#include <shlwapi.h>

#include <molv/utf16.hpp>

namespace molv::registry {

namespace {
  auto rootKey(const string& name) -> HKEY {
    if(name == "HKCR") return HKEY_CLASSES_ROOT;
    if(name == "HKCC") return HKEY_CURRENT_CONFIG;
    if(name == "HKCU") return HKEY_CURRENT_USER;
    if(name == "HKLM") return HKEY_LOCAL_MACHINE;
    if(name == "HKU") return HKEY_USERS;
    return nullptr;
  }
}

auto remove(const string_view& name) -> void {
  auto parts = string{name}.split("\\");
  // Needs root, key path and value: "HKCU\Software\App\Name" gives HKCU, "Software\App" and
  // "Name", while "HKCU\Software" has two parts and does nothing.
  if(parts.size() < 3) return;
  auto root = rootKey(parts.takeLeft());
  auto value = parts.takeRight();
  auto path = parts.join("\\");
  // An empty key path would name the whole root.
  if(!root || !path.size()) return;
  utf16_text key{path.data()};
  // A name ending in "\" leaves an empty last part, which selects the key and its subkeys:
  // "HKCU\Software\App\" deletes "Software\App" whole.
  if(value.size()) {
    utf16_text valueName{value.data()};
    SHDeleteValueW(root, key.buffer, valueName.buffer);
  } else {
    SHDeleteKeyW(root, key.buffer);
  }
}

}
