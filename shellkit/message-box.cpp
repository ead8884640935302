#include <shellkit/message-box.hpp>

#include <shellkit/localisation.hpp>

namespace shellkit {

auto errorCaption(const std::string& caption) -> std::string {
  return caption.empty() ? translate("Common.Error") : caption;
}

auto questionCaption(const std::string& caption) -> std::string {
  return caption.empty() ? translate("Common.AreYouSure") : caption;
}

auto confirmCaption(const std::string& key) -> std::string {
  auto titleKey = key + ".title";
  return hasTranslation(titleKey) ? translate(titleKey) : translate("Common.AreYouSure");
}

}
