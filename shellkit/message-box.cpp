#include <shellkit/message-box.hpp>

#include <shellkit/localisation.hpp>

namespace shellkit {

auto errorCaption(const std::string& caption) -> std::string {
  return caption.empty() ? translate("Common.Error") : caption;
}

auto questionCaption(const std::string& caption) -> std::string {
  return caption.empty() ? translate("Common.AreYouSure") : caption;
}

auto showError(const std::string& text, const std::string& caption, WindowHandle owner) -> void {
  messageBox(text, errorCaption(caption), box::TopMost | box::IconError, owner);
}

auto showWarning(const std::string& text, const std::string& caption, WindowHandle owner) -> void {
  messageBox(text, caption, box::TopMost | box::IconWarning, owner);
}

auto showInfo(const std::string& text, const std::string& caption, WindowHandle owner) -> void {
  messageBox(text, caption, box::TopMost | box::IconInformation, owner);
}

auto askYesNo(const std::string& text, const std::string& caption, WindowHandle owner) -> bool {
  auto type = box::YesNo | box::IconQuestion | box::DefaultButton2;
  return messageBox(text, questionCaption(caption), type, owner) == box::YesPressed;
}

auto confirm(const std::string& key, WindowHandle owner) -> bool {
  return askYesNo(translate(key), confirmCaption(key), owner);
}

auto confirmCaption(const std::string& key) -> std::string {
  auto titleKey = key + ".title";
  return hasTranslation(titleKey) ? translate(titleKey) : translate("Common.AreYouSure");
}

}
