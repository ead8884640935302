#include <halvex/extension/browser-listing.hpp>

#include <windows.h>

#include <molv/utf16.hpp>

namespace halvex::browser {

auto hidden(const molv::string& path) -> bool {
  // INVALID_FILE_ATTRIBUTES has every bit set, the hidden one included.
  return GetFileAttributesW(molv::utf16_text(path).buffer) & FILE_ATTRIBUTE_HIDDEN;
}

}
