#include <shellkit/localisation.hpp>

#include <molv/file.hpp>
#include <shellkit/text.hpp>

namespace shellkit {

std::map<std::string, std::string> translations;
std::string currentLanguage;

const std::map<std::string, std::string> deviceNameKeys = {
  {"None", "Common.None"},
  {"Gamepad", "Devices.Gamepad"},
  {"Mouse", "Devices.Mouse"},
  {"Super Multitap", "Devices.SuperMultitap"},
  {"Super Scope", "Devices.SuperScope"},
  {"Justifier", "Devices.Justifier"},
  {"Justifiers", "Devices.Justifiers"},
  {"Satellaview", "Devices.Satellaview"},
};

namespace {

auto platform() -> LocalisationPlatform& {
  static LocalisationPlatform instance = systemLocalisationPlatform();
  return instance;
}

auto withoutByteOrderMark(std::string text) -> std::string {
  if(text.size() >= 3 && text.compare(0, 3, "\xef\xbb\xbf") == 0) text.erase(0, 3);
  return text;
}

auto translateName(const std::map<std::string, std::string>& keys, const std::string& name) -> std::string {
  auto key = keys.find(name);
  auto text = translations.find(key != keys.end() ? key->second : name);
  return text != translations.end() ? text->second : name;
}

}

auto setLocalisationPlatform(LocalisationPlatform replacement) -> void { platform() = std::move(replacement); }

auto parseTranslations(const std::string& text, std::map<std::string, std::string>& table) -> void {
  size_t p = 0;
  while(true) {
    auto equals = text.find('=', p);
    if(equals == std::string::npos) return;
    auto key = trim(text.substr(p, equals - p));
    if(key.empty()) return;
    auto open = text.find('"', equals + 1);
    if(open == std::string::npos || !isBlank(text.substr(equals + 1, open - equals - 1))) return;
    auto close = text.find('"', open + 1);
    if(close == std::string::npos) return;
    auto value = trim(text.substr(open + 1, close - open - 1));
    if(!value.empty()) table[key] = value;
    auto lineEnd = text.find('\n', close + 1);
    if(lineEnd == std::string::npos || !isBlank(text.substr(close + 1, lineEnd - close - 1))) return;
    p = lineEnd;
  }
}

auto loadResource(uint16_t name, uint16_t type) -> std::string {
  return platform().resource ? platform().resource(name, type) : std::string{};
}

auto loadBuiltinTranslations() -> void {
  parseTranslations(withoutByteOrderMark(loadResource(builtinTableName, builtinTableType)), translations);
}

auto languageFromCommandLine() -> std::string {
  auto line = platform().commandLine ? platform().commandLine() : std::string{};
  for(auto& piece : split(line, " ")) {
    if(piece.compare(0, 9, "--locale=") != 0) continue;
    auto language = piece.substr(9);
    return language == "jp" ? std::string("ja") : language;
  }
  return {};
}

auto userLocaleName() -> std::string {
  return toLower(platform().localeName ? platform().localeName() : std::string{});
}

auto userLanguage() -> std::string {
  auto name = userLocaleName();
  return name.substr(0, name.find('-'));
}

auto translationFilePath(const std::string& tag) -> std::string { return "translations/" + tag + ".txt"; }

// Beside the executable first, so that the language does not depend on the
// folder the program was started from.
auto locateTranslationFile(const std::string& tag) -> std::string {
  auto relative = translationFilePath(tag);
  auto folder = platform().programFolder ? platform().programFolder() : std::string{};
  if(!folder.empty() && fileExists(folder + relative)) return folder + relative;
  if(fileExists(relative)) return relative;
  return {};
}

auto translationFileExists(const std::string& tag) -> bool { return !locateTranslationFile(tag).empty(); }

auto fileExists(const std::string& path) -> bool { return platform().fileExists && platform().fileExists(path); }

auto readSystemFile(const std::string& path, std::string& content) -> bool {
  molv::string text;
  if(molv::file::read(path.c_str(), text, (1u << 30) - 1) != molv::file::problem::none) return false;
  content.assign(text.data(), text.size());
  return true;
}

auto readTextFile(const std::string& path) -> std::string {
  std::string content;
  if(!platform().readFile || !platform().readFile(path, content)) return {};
  // Read as text: CR LF arrives as LF.
  return withoutByteOrderMark(replaceAll(std::move(content), "\r\n", "\n"));
}

auto resolveLanguage(const std::string& tag) -> std::string {
  if(translationFileExists(tag)) return tag;
  auto pieces = split(tag, "-");
  for(auto k = pieces.size(); k-- > 1;) {
    auto candidate = join(std::vector<std::string>(pieces.begin(), pieces.begin() + k), "-");
    if(translationFileExists(candidate)) return candidate;
  }
  return {};
}

auto initializeLocalization() -> void {
  translations.clear();
  currentLanguage.clear();
  loadBuiltinTranslations();
  auto requested = languageFromCommandLine();
  auto tag = resolveLanguage(requested);
  if(tag.empty()) {
    if(requested == "en") {
      currentLanguage = "en";
      return;
    }
    tag = resolveLanguage(userLocaleName());
  }
  if(tag.empty()) {
    currentLanguage = userLanguage();
    return;
  }
  parseTranslations(readTextFile(locateTranslationFile(tag)), translations);
  currentLanguage = tag;
}

auto translate(const std::string& key) -> std::string {
  auto entry = translations.find(key);
  return entry != translations.end() ? entry->second : std::string{};
}

auto hasTranslation(const std::string& key) -> bool { return translations.count(key) != 0; }

auto localizedText(const std::map<std::string, std::string>& textsByLanguage) -> std::string {
  auto entry = textsByLanguage.find(currentLanguage);
  if(entry == textsByLanguage.end()) entry = textsByLanguage.find("en");
  return entry != textsByLanguage.end() ? entry->second : std::string{};
}

auto translateDeviceName(const std::string& name) -> std::string { return translateName(deviceNameKeys, name); }

}
