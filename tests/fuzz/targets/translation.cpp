// A translation file from outside, read through the start-up's own path
// ("--locale=" naming it) over the built-in English table: every key keeps
// a text, and a key the file gave a text has that text.

#include "../target.hpp"

#include <cstdlib>
#include <string>

#include <shellkit/localisation.hpp>

TARQUIL_FUZZ_TARGET("translation") {
  if(size > (1 << 16)) return;
  std::string file(reinterpret_cast<const char*>(data), size);
  static const std::string english = "Common.Error = \"Error\"\nStates.Saved = \"Saved [|]\"\n";
  shellkit::LocalisationPlatform platform;
  platform.commandLine = [] { return std::string("tarquil.exe --locale=xx"); };
  platform.localeName = [] { return std::string("xx"); };
  platform.programFolder = [] { return std::string("/translations-fuzz/"); };
  platform.fileExists = [](const std::string&) { return true; };
  platform.readFile = [&file](const std::string&, std::string& text) { return text = file, true; };
  platform.resource = [](uint16_t, uint16_t) { return english; };
  shellkit::setLocalisationPlatform(platform);
  shellkit::initializeLocalization();
  for(auto& [key, text] : shellkit::translations) {
    if(key.empty() || text.empty()) abort();
    if(shellkit::translate(key) != text) abort();
  }
  if(shellkit::translate("Common.Error").empty()) abort();
  shellkit::setLocalisationPlatform(shellkit::systemLocalisationPlatform());
}
