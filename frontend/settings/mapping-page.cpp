/*
 * Takes an assignment from request to rest. assignMapping sets pendingMapping and pendingSlot and
 * moves the focus to the sink; record offers events to the mapping and, once one is accepted,
 * clears the pointer and starts settleTimer; cancelMapping ends either stage. The page is
 * therefore idle when pendingMapping is null and the timer is off. In the table, column 0 is the
 * name and column n + 1 shows slot n.
 */
#include <frontend/settings/mapping-page.hpp>

#include <frontend/input/input-manager.hpp>
#include <shellkit/localisation.hpp>
#include <shellkit/translated.hpp>

using molv::string;

auto translatedText(const char* key) -> string { return shellkit::translated(key); }

auto pendingArrow() -> molv::image {
  molv::image arrow;
  arrow.allocate(16, 16);
  for(uint32_t y = 0; y < 16; y++) {
    for(uint32_t x = 0; x < 16; x++) {
      // A shaft over rows 6-9 up to column 8, then a head narrowing to column 14.
      int distance = y < 8 ? 7 - int(y) : int(y) - 8;
      bool shaft = x >= 1 && x <= 8 && y >= 6 && y <= 9;
      // Worked through: column 8 allows a distance of 6 * 7 / 6 = 7, so all 16 rows; column 11
      // allows 3, rows 4 to 11; column 14 allows 0, rows 7 and 8.
      bool head = x >= 8 && x <= 14 && distance <= int(14 - x) * 7 / 6;
      uint64_t color = shaft || head ? 0xff20a020 : 0x00000000;
      arrow.write(arrow.data() + y * arrow.pitch() + x * arrow.stride(), color);
    }
  }
  return arrow;
}

auto MappingPage::window() -> halvex::mWindow* { return (*this)->parentWindow(true); }

auto MappingPage::setStatus(const string& text) -> void {
  if(auto frame = window()) {
    if(auto bar = frame->statusBar()) bar.setText(text);
  }
}

auto MappingPage::selectedRows() -> molv::vector<uint32_t> {
  molv::vector<uint32_t> rows;
  for(auto& item : mappingTable->selectedItems()) rows.append(item.offset());
  return rows;
}

auto MappingPage::createMappingControls() -> void {
  mappingTable->setMultiSelect(true);
  mappingTable->setHeaderVisible(true);
  mappingTable->onActivate([this](halvex::TableViewCell cell) { assignMapping(cell); });
  mappingTable->onChange([this] { updateControls(); });
  mappingTable->onSize([this] { mappingTable->resizeColumns(); });
  focusSink->setFocusable(true);
  assignButton.setText(translatedText("Settings.Common.Assign")).onActivate([this] { assignSelected(); });
  clearButton.setText(translatedText("Common.Clear")).onActivate([this] { clearSelected(); });
}

auto MappingPage::reloadMappings() -> void {
  mappingTable->reset();
  halvex::TableViewColumn name;
  name->setText(translatedText("Common.Name"));
  mappingTable.append(name);
  string number{translatedText("Settings.Common.Mapping"), " ", translatedText("Common.number"), " "};
  for(uint32_t slot = 1; slot <= InputMapping::Slots; slot++) {
    halvex::TableViewColumn column;
    column->setText(string{number, slot}).setExpandable();
    mappingTable.append(column);
  }
  auto bold = halvex::Font().setBold();
  for(uint32_t row = 0; row < mappingCount(); row++) {
    halvex::TableViewItem item;
    halvex::TableViewCell cell;
    cell->setText(rowName(*mappingAt(row))).setFont(bold);
    item.append(cell);
    for(uint32_t slot = 0; slot < InputMapping::Slots; slot++) item.append(halvex::TableViewCell());
    mappingTable.append(item);
  }
  refreshMappings();
  // The old mapping may no longer exist, and cancelMapping drops the pointer without reading it.
  // This must come before doChange, which leads to updateControls, where the input page reads
  // pendingMapping->kind.
  if(pendingMapping) cancelMapping();
  mappingTable->doChange();
}

auto MappingPage::refreshMappings() -> void {
  uint32_t rows = mappingCount();
  // The mappings can change before the table is rebuilt, so the loop stops at the shorter of the
  // two.
  for(uint32_t row = 0; row < rows && row < mappingTable->itemCount(); row++) {
    auto mapping = mappingAt(row);
    auto item = mappingTable->item(row);
    for(uint32_t slot = 0; slot < InputMapping::Slots; slot++) {
      auto& binding = mapping->bindings[slot];
      item->cell(slot + 1)->setIcon(binding.icon()).setText(binding.text());
    }
  }
  halvex::Application::processEvents();
  mappingTable->resizeColumns();
}

auto MappingPage::updateControls() -> void {
  uint32_t selected = mappingTable->selectedItems().size();
  assignButton.setEnabled(selected == 1);
  clearButton.setEnabled(selected >= 1);
}

auto MappingPage::assignMapping(const halvex::TableViewCell& cell) -> void {
  // Events that this poll delivers come before the new pendingMapping is set, so they cannot fill
  // the new slot.
  inputManager.poll();
  string prompt{translatedText("Settings.Common.PressKeyOrButtonForMapping"), " ", translatedText("Common.number"), " "};
  auto rows = selectedRows();
  if(!rows || rows.first() >= mappingCount()) return;
  // A finished assignment's timer must not end this one.
  settleTimer->setEnabled(false);
  uint32_t row = rows.first();
  pendingMapping = mappingAt(row);
  // Column 3 gives slot 2; columns 0 and 1 both give slot 0.
  pendingSlot = cell->offset() > 0 ? uint32_t(cell->offset() - 1) : 0;
  mappingTable->item(row)->cell(pendingSlot + 1)->setIcon(pendingArrow()).setText(
    string{"(", translatedText("Settings.Common.AssignLowercase"), " ...)"});
  setStatus(string{prompt, pendingSlot + 1, " [", pendingMapping->name, "] ..."});
  // While the page waits, Escape must be free to be bound and not close the window.
  if(auto frame = window()) frame->setDismissable(false);
  updateControls();
  halvex::Application::processEvents();
  // With the focus off the table, the key pressed for the binding does not also act on its rows.
  focusSink.setFocused();
}

auto MappingPage::record(const Device& device, uint32_t group, uint32_t input, int16_t oldValue, int16_t newValue) -> void {
  if(!pendingMapping) return;
  if(!pendingMapping->assign(device, group, input, oldValue, newValue, pendingSlot)) return;
  // The pointer is cleared before refreshMappings, which processes events: an input arriving there
  // finds nothing pending and cannot bind a second time. An event that assign refuses never gets
  // this far, and the page keeps waiting.
  pendingMapping = nullptr;
  setStatus(translatedText("Settings.Common.MappingAssigned"));
  refreshMappings();
  settleTimer.onActivate([this] { cancelMapping(); });
  settleTimer.setInterval(200);
  settleTimer->setEnabled(true);
}

auto MappingPage::cancelMapping() -> void {
  // clearSelected calls this every time, so an idle page must keep its focus and status text.
  if(!pendingMapping && !settleTimer->enabled()) return;
  settleTimer->setEnabled(false);
  pendingMapping = nullptr;
  setStatus("");
  if(auto frame = window()) {
    frame->doSize();
    frame->setDismissable(true);
  }
  mappingTable.setFocused();
  updateControls();
}

auto MappingPage::clearSelected() -> void {
  cancelMapping();
  for(auto row : selectedRows()) {
    if(row >= mappingCount()) continue;
    auto mapping = mappingAt(row);
    for(uint32_t slot = 0; slot < InputMapping::Slots; slot++) mapping->unbind(slot);
  }
  refreshMappings();
}

auto MappingPage::assignSelected() -> void {
  // The old bindings of all slots go before the wait begins, and ending the wait does not bring
  // them back. The selection is read again afterwards, because clearing processes events that may
  // change it.
  clearSelected();
  auto rows = selectedRows();
  if(!rows) return;
  assignMapping(mappingTable->item(rows.first())->cell(0));
}
