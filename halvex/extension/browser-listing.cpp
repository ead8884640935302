/*
 * Builds the rows of the file browser and answers its questions about paths. Folder strings are
 * joined to entry names without adding a separator, so they must have the trailing "/" that
 * folderPath supplies. list reads the folder, sorts the names, and then appends them group by
 * group, so the order of its loops is the order on screen.
 */
#include <halvex/extension/browser-listing.hpp>

#include <molv/directory.hpp>
#include <molv/host.hpp>
#include <molv/path.hpp>

#include <halvex/extension/browser-filter.hpp>

namespace halvex::browser {

auto folderPath(const molv::string& path) -> molv::string {
  molv::string folder = path;
  folder.replace("\\", "/");
  // The empty folder stays empty, because "/" would name a root instead of the drives.
  if(folder.size() && !folder.endsWith("/")) folder.append("/");
  return folder;
}

// For "C:/a/b/" the scan starts at "b", finds the "/" at index 4 and keeps five bytes, "C:/a/".
// For "C:/" it finds none and gives the empty folder.
auto parentFolder(const molv::string& folder) -> molv::string {
  // The last byte is not looked at, so a trailing "/" does not count.
  for(int64_t n = int64_t(folder.size()) - 2; n >= 0; n--) {
    if(folder.data()[n] == '/') {
      molv::string parent = folder;
      parent.resize(uint32_t(n + 1));
      return parent;
    }
  }
  return {};
}

auto homeFolder() -> molv::string { return molv::Path::user(); }

auto isFolder(const molv::string& folder, const molv::string& name) -> bool {
  return molv::directory::exists(molv::string{folder, name});
}

auto isFile(const molv::string& folder, const molv::string& name) -> bool {
  return molv::host::isFile(molv::string{folder, name}.data());
}

auto exists(const molv::string& folder, const molv::string& name) -> bool {
  return molv::host::access(molv::string{folder, name}.data(), 0) == 0;
}

auto list(const molv::string& folder, const molv::string& mode, const molv::function<bool(const molv::string&)>& isMatch,
          const molv::string& search, bool showHidden) -> molv::vector<Entry> {
  auto folders = molv::directory::folders(folder);
  folders.isort();
  molv::vector<molv::string> files;
  if(folder.size()) files = molv::directory::files(folder);
  files.isort();

  bool folderResults = mode == "openFolder" || mode == "openObject";
  auto shown = [&](const molv::string& name) { return showHidden || !hidden(molv::string{folder, name}); };

  molv::vector<Entry> rows;
  // Folders come without their "/", drive roots as "C:/": each is its own row name.
  for(auto& name : folders) {
    // A folder that matches is left to the result group, so it is not listed twice. If the search
    // text then rules it out, it appears in neither group.
    if(folderResults && isMatch(name)) continue;
    if(shown(name)) rows.append({name, true, false});
  }
  // The hidden test comes last because it asks the file system; names already ruled out by filter
  // or search never get that far.
  auto wanted = [&](const molv::string& name) {
    return isMatch(name) && (!search.size() || containsFolded(name, search)) && shown(name);
  };
  if(folderResults) {
    for(auto& name : folders) {
      if(wanted(name)) rows.append({name, true, true});
    }
  }
  if(mode != "openFolder") {
    for(auto& name : files) if(wanted(name)) rows.append({name, false, true});
  }
  return rows;
}

}
