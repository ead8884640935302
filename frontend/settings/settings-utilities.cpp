/*
 * Edits menu texts through the shortcut-text functions, and brings check boxes and drop-down lists
 * in line with given values. Both showEntry() overloads only find an item and leave fallback and
 * selection to select().
 */
#include <frontend/settings/settings-utilities.hpp>

#include <frontend/settings/shortcut-text.hpp>

auto addShortcut(halvex::MenuItem& item, const molv::string& name) -> void {
  item.setText(withShortcut(item->text(), name));
}

auto addShortcut(halvex::MenuRadioItem& item, const molv::string& name) -> void {
  item.setText(withShortcut(item->text(), name));
}

auto removeShortcut(halvex::MenuItem& item, const molv::string& name) -> void {
  item.setText(withoutShortcut(item->text(), name));
}

auto removeShortcut(halvex::MenuRadioItem& item, const molv::string& name) -> void {
  item.setText(withoutShortcut(item->text(), name));
}

auto updateCheckButtons(const molv::vector<halvex::CheckLabel>& boxes, halvex::Button& checkAll,
                        halvex::Button& uncheckAll) -> void {
  bool ticked = false, clear = false;
  // Each box raises one of the two flags: one ticked and one clear box enable both buttons, three
  // ticked ones only uncheckAll.
  for(auto& box : boxes) (box->checked() ? ticked : clear) = true;
  checkAll.setEnabled(clear);
  uncheckAll.setEnabled(ticked);
}

auto setAllBoxes(const molv::vector<halvex::CheckLabel>& boxes, bool checked) -> void {
  for(auto box : boxes) {
    box.setChecked(checked);
    // The handler runs after the new state is set, so it reads that state.
    box->doToggle();
  }
}

namespace {

auto select(halvex::ComboButton& list, halvex::ComboButtonItem item) -> void {
  // A null item means no match; an item already selected is left alone.
  if(!item) item = list->item(0);
  if(item && !item->selected()) item.setSelected();
}

}

auto showEntry(halvex::ComboButton& list, uint32_t offset) -> void {
  // With three entries, offset 2 picks the last and 3 falls back to the first.
  select(list, offset < list->itemCount() ? list->item(offset) : halvex::ComboButtonItem{});
}

auto showEntry(halvex::ComboButton& list, const char* property, const molv::string& value) -> void {
  for(auto& item : list->items()) {
    if(item.property(property) == value) return select(list, item);
  }
  select(list, {});
}
