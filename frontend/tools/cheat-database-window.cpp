/*
 * Looks the loaded game up in the cheat database and offers its cheats as a list with check boxes.
 * findCheats reads the file, finds the game by its hashes and shows the window only when there is
 * an entry. The chosen items then go to the cheat editor one by one, and the window hides itself.
 */
#include <frontend/tools/tools.hpp>

#include <frontend/tools/cheat-database.hpp>
#include <molv/string.hpp>
#include <shellkit/message-box.hpp>

using halvex::scaleX;
using halvex::scaleY;

CheatDatabase::CheatDatabase(Tools& tools) : tools(tools) {
  layout.append(entryList, {-1, -1}, scaleY(5));
  layout.append(controlLayout, {-1, 0}, scaleY(5));
  controlLayout.append(selectAllButton, {scaleX(100), 0}, scaleY(5));
  controlLayout.append(unselectAllButton, {scaleX(100), 0}, scaleY(5));
  controlLayout.append(controlSpacer, {-1, 0}, scaleY(5));
  controlLayout.append(addCheatsButton, {scaleX(100), 0}, scaleY(5));
}

auto CheatDatabase::create() -> void {
  layout->setPadding({scaleX(5), scaleY(5), scaleX(5), scaleY(5)});
  selectAllButton.setText(tools.translate("Tools.CheatEditor.SelectAll"));
  selectAllButton.onActivate([this] { check(true); });
  unselectAllButton.setText(tools.translate("Tools.CheatEditor.UnselectAll"));
  unselectAllButton.onActivate([this] { check(false); });
  addCheatsButton.setText(tools.translate("Tools.CheatEditor.AddCheats"));
  addCheatsButton.onActivate([this] { addChecked(); });
  data()->setGeometry(halvex::Alignment{0.5f, 1.0f}, {scaleX(800), scaleY(400)});
  data()->setDismissable(true);
}

auto CheatDatabase::findCheats() -> void {
  auto path = locate("Database/Cheat Codes.qel");
  molv::string database;
  auto problem = CheatDatabaseLookup::read(path, database);
  // An empty key means there is nothing to report. A database that does not exist also comes
  // through here with an empty text, and so ends in the message that there are no cheats.
  if(auto key = CheatDatabaseLookup::messageKey(problem); *key) {
    molv::string text = molv::string{tools.translate(key)}.replace("|", tools.program.shownPath(path));
    shellkit::showError(text.data(), "", tools.owner());
    return;
  }
  molv::vector<molv::string> hashes;
  // Without a loaded game the list of hashes stays empty, and find then compares with "none".
  if(tools.program.emulator && tools.program.emulator->loaded()) hashes = tools.program.emulator->hashes();
  auto game = CheatDatabaseLookup::find(database, hashes);
  if(!game) {
    shellkit::showInfo(tools.translate("Tools.CheatEditor.noCheats").data(), "", tools.owner());
    return;
  }
  // Clears the entries of an earlier lookup; the window object is used again each time.
  entryList->reset();
  for(auto& cheat : game->cheats) {
    halvex::ListViewItem item;
    item->setCheckable(true);
    item->setChecked(false);
    item->setText(cheat.name);
    // The list shows only the name, so the code travels with the item as a property until
    // addChecked reads it back.
    item.setProperty("code", cheat.code);
    entryList.append(item);
  }
  setTitle(game->title);
  data()->setVisible(true);
}

auto CheatDatabase::check(bool checked) -> void {
  for(auto& item : entryList->items()) item->setChecked(checked);
}

auto CheatDatabase::addChecked() -> void {
  for(auto& item : entryList->items()) {
    // The last value is the enable flag: a copied cheat starts disabled.
    if(item->checked()) tools.cheatEditor.addCheat({item->text(), item.property("code"), false});
  }
  data()->setVisible(false);
}
