#include <shellkit/message-box.hpp>

namespace shellkit {

auto messageRecord() -> MessageRecord& {
  static MessageRecord record;
  return record;
}

auto messageBox(const std::string& text, const std::string& caption, uint32_t type, WindowHandle owner) -> int {
  auto& record = messageRecord();
  record.shown.push_back({text, caption, type, owner});
  if(record.answers.empty()) return box::Failed;
  int answer = record.answers.front();
  record.answers.pop_front();
  return answer;
}

}
