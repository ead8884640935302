#include <halvex/extension/browser-file-actions.hpp>

#include <molv/directory.hpp>
#include <molv/file.hpp>
#include <molv/host.hpp>

namespace halvex::browser {

auto validName(const molv::string& name) -> bool {
  if(!name.size() || name == "." || name == "..") return false;
  for(char c : name) {
    if(uint8_t(c) < 0x20 || c == 0x7f) return false;
    for(char bad : {'/', '\\', ':', '*', '?', '"', '<', '>', '|'}) if(c == bad) return false;
  }
  char last = name.data()[name.size() - 1];
  if(last == '.' || last == ' ') return false;
  // Windows opens a device for these whatever follows the first dot.
  molv::string stem = name.splitOnce(".")[0];
  stem.strip();
  stem.lowercase();
  for(auto device : {"con", "prn", "aux", "nul"}) if(stem == device) return false;
  if(stem.size() == 4 && (stem.beginsWith("com") || stem.beginsWith("lpt")) && stem.data()[3] >= '1' && stem.data()[3] <= '9') return false;
  return true;
}

auto createFolder(const molv::string& folder, const molv::string& name) -> bool {
  if(!folder.size() || !validName(name)) return false;
  return molv::host::makeFolder(molv::string{folder, name}.data());
}

auto renameEntry(const molv::string& folder, const molv::string& from, const molv::string& to) -> bool {
  if(!folder.size() || !validName(to)) return false;
  molv::string target{folder, to};
  // POSIX rename would replace the target silently.
  if(molv::host::access(target.data(), 0) == 0 || molv::host::isLink(target.data())) return false;
  return molv::host::rename(molv::string{folder, from}.data(), target.data()) == 0;
}

auto removeEntry(const molv::string& folder, const molv::string& name) -> Removal {
  if(!folder.size() || !name.size()) return Removal::Failed;
  molv::string path{folder, name};
  auto done = [](bool removed) { return removed ? Removal::Removed : Removal::Failed; };
  if(molv::host::isLink(path.data())) return done(molv::host::removeLink(path.data(), molv::host::isFolder(path.data())));
  if(molv::host::isFolder(path.data())) return done(molv::directory::remove(molv::string{path, "/"}));
  if(molv::host::isFile(path.data())) return done(molv::file::remove(path));
  return Removal::Gone;
}

}
