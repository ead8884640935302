/*
 * Lets the user search console memory and turn a hit into a cheat. scan() reads the controls,
 * starts the search and runs the first slice at once; step() then runs again from stepTimer until
 * the search ends, and refresh() rebuilds the table from the matches. The value and option
 * controls are disabled while a scan runs, and clear() and restart() stop the timer along with the
 * search. A chosen row goes through the cheat editor's Add button into the cheat window.
 */
#include <frontend/tools/tools.hpp>

#include <chrono>

using halvex::scaleY;
using molv::string;

namespace {
// A timer slice scans for at most this long before the window runs again.
constexpr auto SliceTime = std::chrono::milliseconds(20);
}

CheatFinder::CheatFinder(Tools& tools) : tools(tools) {
  append(matchList, {-1, -1}, scaleY(5));
  append(controlRow, {-1, 0}, scaleY(5));
  controlRow.append(valueLabel, {0, 0}, scaleY(5));
  controlRow.append(valueEdit, {-1, 0}, scaleY(5));
  controlRow.append(sizeOption, {0, 0}, scaleY(5));
  controlRow.append(modeOption, {0, 0}, scaleY(5));
  controlRow.append(regionOption, {0, 0}, scaleY(5));
  controlRow.append(scanButton, {150, 0}, scaleY(5));
  controlRow.append(clearButton, {110, 0}, scaleY(5));
  // Without an emulator each address reads as 0, so a scan still runs to its end. this->tools
  // names the member; plain tools would be the constructor's parameter, which the lambda does not
  // capture.
  search.read = [this](uint32_t address) -> uint8_t {
    return this->tools.program.emulator ? this->tools.program.emulator->read(address) : uint8_t(0);
  };
}

auto CheatFinder::create() -> void {
  data()->setCollapsible(true);
  setVisible(false);
  matchList->setHeaderVisible(true);
  matchList->onActivate([this](halvex::TableViewCell) { addSelectedCheat(); });
  valueEdit->onActivate([this] { scan(); });
  valueLabel.setText(string{tools.translate("Tools.CheatFinder.Value"), ":"});
  auto fill = [](halvex::ComboButton& option, std::initializer_list<string> texts) {
    for(auto& text : texts) {
      halvex::ComboButtonItem item;
      item.setText(text);
      option.append(item);
    }
  };
  // The order of the texts matters: scan() passes the selected offsets on as CheatScan's size,
  // mode and region numbers, so ">=" at offset 2 is mode 2.
  fill(sizeOption, {"Byte", "Word", "Long"});
  fill(modeOption, {"=", "!=", ">=", "<=", ">", "<"});
  fill(regionOption, {"WRAM", tools.translate("Tools.CheatFinder.All")});
  scanButton.setText(tools.translate("Tools.CheatFinder.Scan"));
  scanButton.onActivate([this] { scan(); });
  clearButton.setText(tools.translate("Common.Clear"));
  clearButton.onActivate([this] { clear(); });
  stepTimer.setInterval(1);
  stepTimer.onActivate([this] { step(); });
  refresh();
}

auto CheatFinder::restart() -> void {
  stepTimer.setEnabled(false);
  showScanning(false);
  valueEdit.setText("");
  for(auto* option : {&sizeOption, &modeOption, &regionOption}) {
    if(auto item = (*option)->item(0)) item.setSelected();
  }
  search.clear();
  refresh();
}

auto CheatFinder::scan() -> void {
  // Enter in the value field and the Scan button both lead here; a scan already running goes on
  // undisturbed.
  if(search.scanning()) return;
  auto offset = [](halvex::ComboButton& option) {
    auto item = option->selected();
    return item ? uint32_t(item.offset()) : 0u;
  };
  uint32_t size = offset(sizeOption), mode = offset(modeOption), region = offset(regionOption);
  search.start(CheatScan::parseValue(valueEdit->text(), size), size, mode, region);
  // A narrowing scan of at most 4096 addresses ends within the first slice.
  showScanning(true);
  step();
}

auto CheatFinder::step() -> void {
  auto end = std::chrono::steady_clock::now() + SliceTime;
  bool done = !search.scanning();
  while(!done) {
    // One step runs before the clock is looked at, so a slice makes progress even when a single
    // step takes longer than SliceTime.
    done = search.step();
    if(std::chrono::steady_clock::now() >= end) break;
  }
  if(!done) {
    scanButton.setText(string{search.progress(), "%"});
    stepTimer.setEnabled(true);
    return;
  }
  // The timer stops before refresh(), which processes events and could otherwise let the timer
  // call step() again while the table is being rebuilt.
  stepTimer.setEnabled(false);
  showScanning(false);
  refresh();
}

auto CheatFinder::showScanning(bool scanning) -> void {
  for(halvex::Widget* widget : std::initializer_list<halvex::Widget*>{&valueEdit, &sizeOption, &modeOption,
                                                                     &regionOption, &scanButton})
    widget->setEnabled(!scanning);
  scanButton.setText(scanning ? string{"0%"} : tools.translate("Tools.CheatFinder.Scan"));
}

auto CheatFinder::clear() -> void {
  stepTimer.setEnabled(false);
  showScanning(false);
  search.clear();
  refresh();
}

auto CheatFinder::refresh() -> void {
  matchList->reset();
  for(const char* key : {"Tools.CheatFinder.Address", "Tools.CheatFinder.Value"}) {
    halvex::TableViewColumn column;
    column->setText(tools.translate(key));
    matchList.append(column);
  }
  for(auto& match : search.matches()) {
    halvex::TableViewItem item;
    halvex::TableViewCell address, value;
    address->setText(CheatScan::addressText(match));
    value->setText(CheatScan::valueText(match));
    item.append(address).append(value);
    matchList.append(item);
  }
  for(uint32_t pass = 0; pass < 2; pass++) {
    halvex::Application::processEvents();
    matchList->resizeColumns();
  }
}

auto CheatFinder::addSelectedCheat() -> void {
  auto item = matchList->selected();
  if(!item) return;
  // The codes are made from the cell texts, so they hold the value the last scan read, not what
  // memory holds now.
  auto codes = CheatScan::codes(item->cell(0)->text(), item->cell(1)->text());
  tools.toolsWindow.show(1);
  tools.cheatEditor.addButton->doActivate();
  // Set after the Add click, because CheatWindow::show() fills the codes field itself and would
  // overwrite them.
  tools.cheatWindow.codesField.setText(codes);
  tools.cheatWindow.codesField->doChange();
}
