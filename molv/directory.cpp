// Folder listing, creation and removal over the host calls.

#include <molv/directory.hpp>

#include <molv/host.hpp>
#include <molv/location.hpp>

namespace molv::directory {

namespace {
  // Both public listings come through here and differ only in wantFolders; the host's entry order
  // is kept.
  auto listed(const string_view& path, const char* pattern, bool wantFolders) -> vector<string> {
    vector<string> names;
    string folder{path};
    if(!folder.size()) return names;
    vector<host::Entry> entries;
    host::list(folder.data(), entries);
    for(auto& entry : entries) {
      if(entry.folder == wantFolders && entry.name.match(pattern)) names.append(entry.name);
    }
    return names;
  }

  // Sub-folders first, each emptied and removed, then the files; a link is
  // taken away as a link and never entered.
  auto removeTree(const string& folder) -> bool {
    // The folder must end in "/", because entry names are appended directly: "a/" and "b" give
    // "a/b/" for a sub-folder. The listing is complete before the first removal.
    vector<host::Entry> entries;
    host::list(folder.data(), entries);
    vector<host::Entry> subfolders;
    vector<host::Entry> others;
    for(auto& entry : entries) {
      // A link to a folder goes to the others, so the recursion cannot leave the tree.
      if(entry.folder && !entry.link) subfolders.append(std::move(entry));
      else others.append(std::move(entry));
    }
    auto byName = [](const host::Entry& lhs, const host::Entry& rhs) { return lhs.name < rhs.name; };
    subfolders.sort(byName);
    others.sort(byName);
    for(auto& entry : subfolders) removeTree(string{folder, entry.name, "/"});
    for(auto& entry : others) {
      string path{folder, entry.name};
      if(entry.link) host::removeLink(path.data(), entry.folder);
      else host::removeFile(path.data());
    }
    // Failures further down are not reported separately; only removing this folder decides the
    // result.
    return host::removeFolder(folder.data());
  }
}

auto exists(const string_view& path) -> bool {
  string text{path};
  while(text.beginsWith("\"")) text.removePrefix("\"");
  text.removeSuffix("\"");
  if(!text.size()) return false;
  return host::isFolder(text.data());
}

auto create(const string_view& path) -> void {
  string text{path};
  text.replace("\\", "/");
  text.removeSuffix("/");
  if(!text.size()) return;
  // Grows one part at a time, so each parent is made before its child: "a/b" tries "a/", then
  // "a/b/".
  string folder;
  for(auto& part : text.split("/")) {
    folder.append(part, "/");
    if(!exists(folder)) host::makeFolder(folder.data());
  }
}

auto files(const string_view& path, const char* pattern) -> vector<string> {
  return listed(path, pattern, false);
}

auto sortedFiles(const string_view& path, const char* pattern) -> vector<string> {
  auto names = files(path, pattern);
  names.sort();
  return names;
}

auto folders(const string_view& path, const char* pattern) -> vector<string> {
  string folder{path};
  // Must come before listed, which returns nothing for an empty path.
  if(!folder.size()) return host::drives();
  return listed(folder, pattern, true);
}

auto remove(const string_view& path) -> bool {
  // Judges the name alone, before any host call.
  if(detail::protectedFolder(path)) return false;
  string folder{path};
  folder.replace("\\", "/");
  // removeTree relies on this final separator.
  if(!folder.endsWith("/")) folder.append('/');
  if(host::isLink(folder.data())) return false;
  return removeTree(folder);
}

auto detail::protectedFolder(const string_view& path) -> bool {
  string text{path};
  text.replace("\\", "/");
  text.removeSuffix("/");
  if(!text.size()) return true;
  // "C:/" has lost its slash by now and arrives as "C:".
  if(text.size() == 2 && text[1] == ':') return true;
  if(text.beginsWith("//")) {
    // Counts separators after the leading pair: "//server/share" has one and is refused,
    // "//server/share/dir" has two and passes this test.
    uint32_t separators = 0;
    for(uint32_t n = 2; n < text.size(); n++) separators += text[n] == '/';
    if(separators <= 1) return true;
  }
  auto last = Location::file(text);
  return last == "." || last == "..";
}

}
