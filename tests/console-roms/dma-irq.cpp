#include "console-roms.hpp"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using tarquil::test::bootROM;
using tarquil::test::rendererName;
using tarquil::test::screenText;

// dma_irq_test.sfc counts the instructions that run after an MDMAEN write
// when an IRQ or NMI arrives during the transfer, and prints one line per
// case: its name, then the count as "$" and four hex digits. These are the
// counts measured on the console, for 8-bit writes and, after "W16:", for
// 16-bit writes that also reach HDMAEN. $FFFF stands for "no interrupt".
const std::vector<std::pair<const char*, const char*>> dmaInterruptCounts = {
  {"IRQ - INC A", "$0002"},         {"IRQ - LDA IMM8", "$0002"},      {"IRQ - LDA16+INC", "$0001"},
  {"IRQ - INC+LDA16", "$0002"},     {"IRQ - CLI+INC", "$0001"},       {"IRQ - SEI+INC", "$FFFF"},
  {"IRQ - SEI+CLI+INC", "$0001"},   {"NMI - INC A", "$0002"},         {"NMI - LDA IMM16", "$0001"},
  {"NMI - CLI+INC", "$0001"},       {"W16:IRQ - INC A", "$0001"},     {"W16:IRQ - LDA IMM8", "$0001"},
  {"W16:IRQ - LDA16+INC", "$0001"}, {"W16:IRQ - INC+LDA16", "$0001"}, {"W16:IRQ - CLI+INC", "$0001"},
  {"W16:IRQ - SEI+INC", "$FFFF"},   {"W16:NMI - INC A", "$0001"},     {"W16:NMI - LDA IMM16", "$0001"},
  {"W16:NMI - CLI+INC", "$0000"},
};

// The count as the ROM prints it. The handlers store A into one byte, the
// routine of an SEI case stores $FF there itself after SEI, INC and LDA, and
// the printed word is that byte with a zero high byte: "no interrupt" shows
// as $00FF (and so would an interrupt taken before the routine's own store).
auto printed(const std::string& count) -> std::string { return count == "$FFFF" ? "$00FF" : count; }

// The rows of the screen: name, then the count as its last word.
auto countsOnScreen(const std::vector<std::string>& rows) -> std::map<std::string, std::string> {
  std::map<std::string, std::string> counts;
  for(auto& row : rows) {
    auto first = row.find_first_not_of(' ');
    auto dollar = row.rfind(" $");
    if(first == std::string::npos || dollar == std::string::npos || dollar < first) continue;
    auto name = row.substr(first, dollar - first);
    name.erase(name.find_last_not_of(' ') + 1);
    counts[name] = row.substr(dollar + 1);
  }
  return counts;
}

class DMAInterrupts : public testing::TestWithParam<bool> {};

TEST_P(DMAInterrupts, CountsMatchTheConsole) {
  Headless::Host host;
  ASSERT_TRUE(bootROM(host, "timing/dma_irq_test.sfc", GetParam()));
  const std::string last = dmaInterruptCounts.back().first;
  std::map<std::string, std::string> counts;
  host.runUntil(600, [&] {
    counts = countsOnScreen(Headless::tileMapText(Headless::screenAddress(1)));
    auto shown = counts.find(last);
    return shown != counts.end() && shown->second.size() == 5;  // "$" and four digits
  });
  for(auto& [name, count] : dmaInterruptCounts) {
    auto shown = counts.find(name);
    if(shown == counts.end()) {
      ADD_FAILURE() << name << " is not on the screen:\n" << screenText();
      continue;
    }
    EXPECT_EQ(shown->second, printed(count)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, DMAInterrupts, testing::Bool(), rendererName);

}
