#pragma once

// The process-wide translation table: the built-in English table overlaid by
// one translation file, chosen once at start-up by "--locale=" or the user's
// locale. A missing key gives the empty text, never the key.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace shellkit {

extern std::map<std::string, std::string> translations;
extern std::string currentLanguage;
extern const std::map<std::string, std::string> deviceNameKeys;

// What the localisation asks of the system; the platform body fills it in,
// tests put their own in place.
struct LocalisationPlatform {
  std::function<std::string()> commandLine;                    // the whole command line, UTF-8
  std::function<std::string()> localeName;                     // the user's locale name as the system gives it
  std::function<std::string()> programFolder;                  // the executable's folder, ending in "/"
  std::function<bool(const std::string&)> fileExists;          // anything at the path
  std::function<bool(const std::string&, std::string&)> readFile;  // whole file; false when it cannot be read
  std::function<std::string(uint16_t, uint16_t)> resource;     // a program resource by name and type
};
auto systemLocalisationPlatform() -> LocalisationPlatform;
// The system's whole-file read for the platform: files up to 1 GiB.
auto readSystemFile(const std::string& path, std::string& content) -> bool;
auto setLocalisationPlatform(LocalisationPlatform platform) -> void;

auto initializeLocalization() -> void;
auto translate(const std::string& key) -> std::string;
auto hasTranslation(const std::string& key) -> bool;
auto localizedText(const std::map<std::string, std::string>& textsByLanguage) -> std::string;
auto translateDeviceName(const std::string& name) -> std::string;

auto languageFromCommandLine() -> std::string;
auto userLocaleName() -> std::string;
auto userLanguage() -> std::string;
auto resolveLanguage(const std::string& tag) -> std::string;
auto translationFilePath(const std::string& tag) -> std::string;
// The file for the tag beside the executable, else in the working folder;
// empty when neither exists.
auto locateTranslationFile(const std::string& tag) -> std::string;
auto translationFileExists(const std::string& tag) -> bool;
auto fileExists(const std::string& path) -> bool;
auto readTextFile(const std::string& path) -> std::string;
auto parseTranslations(const std::string& text, std::map<std::string, std::string>& table) -> void;
auto loadBuiltinTranslations() -> void;

// The built-in English table's resource.
inline constexpr uint16_t builtinTableName = 201;
inline constexpr uint16_t builtinTableType = 256;
// The bytes of the program's own resource; empty when it has none of that
// name and type.
auto loadResource(uint16_t name, uint16_t type) -> std::string;

}
