/*
 * Builds the About texts once at startup, as strings with link tags, and picks one by language on
 * request. The task dialog can use the tagged content directly, while aboutPlainText derives the
 * plain box's text from the same content, so wording is changed in one place.
 */
#include <shellkit/about.hpp>

#include <map>

#include <shellkit/localisation.hpp>
#include <shellkit/text.hpp>

namespace shellkit {

namespace {

// These constants must stay above the two texts, which are joined from them during static
// initialisation in order of definition.
const std::string bullet = "• ";
const std::string englishPrefix = "/en";
const std::string programPagePath = "/projects/tarquil/";
const std::string articlePath = "/articles/integer-scaling/";
const std::string noticeEnglish = "© 2026 the tarquil developers";
const std::string noticeRussian = "© 2026 разработчики tarquil";

// Neither argument is escaped: a quote in the address would end the attribute, and an angle
// bracket would upset the tag stripping in aboutPlainText.
auto link(const std::string& address, const std::string& text) -> std::string {
  return "<a href=\"" + address + "\">" + text + "</a>";
}

}

const std::string aboutTextEnglish =
  "Improved version of velkor:\n\n" +
  bullet + link(siteAddress + englishPrefix + articlePath, "pixel-perfect integer-ratio scaling") + ";\n" +
  bullet + "precise 4:3 in the “Center” and “Scale” modes;\n" +
  bullet + "compressed PNG screenshots;\n" +
  bullet + "multilanguage user interface;\n" +
  bullet + "built-in hotkeys for common actions;\n" +
  bullet + "and more.\n\n" +
  noticeEnglish + "\n" +
  link(programPageUrl, programPageUrl);

const std::string aboutTextRussian =
  "Улучшенная версия velkor:\n\n" +
  bullet + link(siteAddress + articlePath, "целочисленное масштабирование без размытия") + ";\n" +
  bullet + "точное 4:3 в режимах «Center» и «Scale»;\n" +
  bullet + "скриншоты в формате PNG со сжатием;\n" +
  bullet + "многоязычный пользовательский интерфейс;\n" +
  bullet + "встроенные горячие клавиши для частых действий;\n" +
  bullet + "и многое другое.\n\n" +
  noticeRussian + "\n" +
  link(siteAddress + programPagePath, siteAddress + programPagePath);

auto aboutTitle() -> std::string { return replaceFirstChar(translate("Menu.Help.About"), '|', productName); }

auto aboutInstruction() -> std::string { return productIdentity; }

auto aboutContent() -> std::string { return localizedText({{"en", aboutTextEnglish}, {"ru", aboutTextRussian}}); }

auto aboutPlainText() -> std::string {
  std::string plain = aboutInstruction() + "\n\n";
  bool inTag = false;
  // A link keeps its text but loses its address; the program page stays readable because its
  // address is also its text. Testing single bytes is sound in UTF-8, where multibyte characters
  // never contain angle brackets.
  for(char c : aboutContent()) {
    if(c == '<') inTag = true;
    else if(c == '>') inTag = false;
    else if(!inTag) plain += c;
  }
  return plain;
}

}
