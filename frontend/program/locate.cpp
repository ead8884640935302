/*
 * Finds the full path for a named file: beside the program first, then in the local data folder.
 * When neither has it, the roaming path is returned, where the file need not exist yet.
 */
#include <frontend/program/program.hpp>

#include <molv/directory.hpp>
#include <molv/path.hpp>
#include <molv/utf8-calls.hpp>

namespace {

auto withSlash(molv::string folder) -> molv::string {
  folder.replace("\\", "/");
  if(!folder.size()) folder = ".";
  if(!folder.endsWith("/")) folder.append("/");
  return folder;
}

}

auto localDataFolder() -> molv::string;

DataFolders dataFolders{
  [] { return molv::Path::program(); },
  [] { return localDataFolder(); },
  [] { return molv::Path::userData(); },
};

auto locate(const molv::string& name) -> molv::string {
  molv::string beside{withSlash(dataFolders.program()), name};
  if(molv::utf8Access(beside.data(), 0) == 0) return beside;
  molv::string local{withSlash(dataFolders.local()), "tarquil/", name};
  if(molv::utf8Access(local.data(), 0) == 0) return local;
  molv::string folder{withSlash(dataFolders.roaming()), "tarquil/"};
  // The name may carry a subfolder, as "Firmware/" does; only the folder above it is made here.
  if(!molv::directory::exists(folder)) molv::directory::create(folder);
  return {folder, name};
}
