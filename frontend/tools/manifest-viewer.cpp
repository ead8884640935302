/*
 * Fills a panel from the running emulator: loadManifest lists its manifests, and choosing one in
 * the option runs selectManifest, which shows its text, icon and location. The manifest text
 * travels with its option item as a property, while the media record is looked up again from the
 * program's games by the item's position. Both lookups go through ManifestMedia::at, so the order
 * of the manifests and that of records() have to agree.
 */
#include <frontend/tools/tools.hpp>

using halvex::scaleY;
using molv::string;

ManifestViewer::ManifestViewer(Tools& tools) : tools(tools) {
  append(manifestLayout, {-1, 0}, scaleY(5));
  manifestLayout.append(manifestLabel, {0, 0}, scaleY(5));
  manifestLayout.append(manifestOption, {-1, 0}, scaleY(5));
  append(separator, {-1, 1}, scaleY(5));
  append(informationLayout, {-1, 0}, scaleY(5));
  informationLayout.append(typeIcon, {16, 16}, scaleY(5));
  informationLayout.append(locationLabel, {-1, 0}, scaleY(5));
  append(manifestView, {-1, -1}, scaleY(5));
}

auto ManifestViewer::create() -> void {
  data()->setCollapsible(true);
  setVisible(false);
  manifestLabel.setText(string{tools.translate("Tools.ManifestViewer.Manifest"), ":"});
  manifestOption.onChange([this] { selectManifest(); });
  separator->setColor({192, 192, 192, 255});
  manifestView.setFont(halvex::Font{halvex::Font::Mono});
  manifestView->setEditable(false);
  manifestView->setWordWrap(false);
  typeIcon->setIcon(ToolPictures::drive());
  locationLabel.setText("...");
}

auto ManifestViewer::records() const -> molv::vector<ManifestMedia::Record> {
  auto& games = tools.program.games;
  molv::vector<ManifestMedia::Record> records;
  // Positions are counted in this order; moving an entry would pair manifests with another
  // medium's location and verified flag.
  for(const GameRecords::Game* game : std::initializer_list<const GameRecords::Game*>{
        &games.superFamicom, &games.gameBoy, &games.bsMemory, &games.sufamiTurboA, &games.sufamiTurboB})
    records.append({game->location, game->verified});
  return records;
}

auto ManifestViewer::loadManifest() -> void {
  manifestOption->reset();
  manifestView.setText("");
  auto emulator = tools.program.emulator;
  // The option and the text are cleared before this return, so with no game loaded no old manifest
  // stays readable.
  if(!emulator || !emulator->loaded()) return;
  auto manifests = emulator->manifests();
  auto titles = emulator->titles();
  auto media = records();
  for(uint32_t n = 0; n < manifests.size(); n++) {
    auto record = ManifestMedia::at(media, n);
    halvex::ComboButtonItem item;
    manifestOption.append(item);
    item.setProperty("manifest", manifests[n]);
    // Fewer titles than manifests: the extra entries are untitled.
    item.setText(n < titles.size() ? titles[n] : string{});
    item->setIcon(record && record->verified ? ToolPictures::verified() : ToolPictures::unverified());
  }
  // Runs the handler set in create, so the panel follows the new list without a click.
  manifestOption->doChange();
}

auto ManifestViewer::selectManifest() -> void {
  auto item = manifestOption->selected();
  if(!item) return;
  manifestView.setText(item.property("manifest"));
  // The offset equals the n under which loadManifest appended the item.
  auto record = ManifestMedia::at(records(), uint32_t(item.offset()));
  string location = record ? record->location : string{};
  typeIcon->setIcon(ManifestMedia::isFolder(location) ? ToolPictures::folder() : ToolPictures::file());
  locationLabel.setText(ManifestMedia::shownLocation(location));
}
