// The localisation's system side off Windows: the table is compiled in, the
// locale comes from the environment as the C library reads it.

#include <shellkit/localisation.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <shellkit/text.hpp>

namespace shellkit::builtin {
extern const unsigned char englishTable[];
extern const unsigned int englishTableSize;
}

namespace shellkit {

namespace {

auto commandLine() -> std::string {
  std::ifstream stream("/proc/self/cmdline", std::ios::binary);
  std::string line((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  while(!line.empty() && line.back() == '\0') line.pop_back();
  return replaceAll(line, '\0', ' ');
}

// "pt_BR.UTF-8@euro" -> "pt-BR"; the C and POSIX locales name no language.
auto localeName() -> std::string {
  const char* value = nullptr;
  for(auto variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    value = std::getenv(variable);
    if(value && *value) break;
  }
  if(!value) return {};
  std::string name = value;
  name = name.substr(0, name.find_first_of(".@"));
  if(name == "C" || name == "POSIX") return {};
  return replaceAll(name, '_', '-');
}

auto programFolder() -> std::string {
  char buffer[4096];
  auto length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if(length <= 0) return {};
  std::string path(buffer, size_t(length));
  return path.substr(0, path.rfind('/') + 1);
}

auto exists(const std::string& path) -> bool {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

auto resource(uint16_t name, uint16_t type) -> std::string {
  if(name != builtinTableName || type != builtinTableType) return {};
  return std::string((const char*)builtin::englishTable, builtin::englishTableSize);
}

}

auto systemLocalisationPlatform() -> LocalisationPlatform {
  return {commandLine, localeName, programFolder, exists, readSystemFile, resource};
}

}
