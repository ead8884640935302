/*
 * Shows one tool panel at a time beside a list of the tools. create fills the list and puts the
 * panels into one pane; choosing a row calls show with its position, and show hides the panels
 * before it reveals the wanted one. The dialogs belonging to a panel are separate windows, so
 * hideDialogs closes them when their panel or the whole window goes away. The order of the rows,
 * the pictures and the cases in show has to match.
 */
#include <frontend/tools/tools.hpp>

using halvex::scaleX;
using halvex::scaleY;

ToolsHomePanel::ToolsHomePanel() {
  append(picture, {-1, -1}, scaleY(5));
  auto image = ToolPictures::home();
  for(uint32_t y = 0; y < image.height(); y++) {
    for(uint32_t x = 0; x < image.width(); x++) {
      auto pixel = image.data() + y * image.pitch() + x * image.stride();
      uint64_t color = image.read(pixel);
      // Opaque 255 becomes 63 (63.75 cut off), and transparent pixels stay at 0.
      uint64_t alpha = uint64_t((color >> 24) * 0.25);
      image.write(pixel, (color & 0xffffff) | alpha << 24);
    }
  }
  picture->setIcon(image);
}

ToolsWindow::ToolsWindow(Tools& tools) : tools(tools) {
  frameLayout.append(toolRow, {-1, -1}, scaleY(5));
  toolRow.append(toolList, {scaleX(160), -1}, scaleY(5));
  toolRow.append(toolPane, {-1, -1}, scaleY(5));
}

auto ToolsWindow::create() -> void {
  frameLayout->setPadding({scaleX(5), scaleX(5), scaleX(5), scaleX(5)});
  const char* keys[] = {"Tools.CheatFinder", "Tools.CheatEditor", "Tools.StateManager", "Tools.ManifestViewer"};
  for(uint32_t n = 0; n < 4; n++) {
    halvex::ListViewItem item;
    item->setText(tools.translate(keys[n]));
    item->setIcon(ToolPictures::tool(n));
    toolList.append(item);
  }
  toolList->onChange([this] {
    auto item = toolList->selected();
    // With no row selected, -1 asks for the home panel.
    show(item ? item.offset() : -1);
  });
  for(halvex::VerticalLayout* panel : std::initializer_list<halvex::VerticalLayout*>{
        &tools.homePanel, &tools.cheatFinder, &tools.cheatEditor, &tools.stateManager, &tools.manifestViewer}) {
    (*panel)->setCollapsible(true);
    panel->setVisible(false);
    toolPane.append(*panel, {-1, -1}, scaleY(5));
  }
  setTitle(tools.translate("Tools"));
  auto g = data()->geometry();
  data()->setGeometry({g.x(), g.y(), scaleX(720), scaleY(400)});
  data()->setAlignment({1.0f, 1.0f});
  data()->setDismissable(true);
  // Closing goes through setVisible so that the dialogs are hidden too.
  data()->onClose([this] { setVisible(false); });
}

auto ToolsWindow::show(int index) -> void {
  for(halvex::VerticalLayout* panel : std::initializer_list<halvex::VerticalLayout*>{
        &tools.homePanel, &tools.cheatFinder, &tools.cheatEditor, &tools.stateManager, &tools.manifestViewer})
    panel->setVisible(false);
  // The home panel has no row, so the list is left as it is.
  if(index >= 0) {
    if(auto item = toolList->item(uint32_t(index))) item->setSelected();
  }
  switch(index) {
  case -1: tools.homePanel.setVisible(true); break;
  case 0: tools.cheatFinder.setVisible(true); break;
  case 1: tools.cheatEditor.setVisible(true); break;
  case 2: tools.stateManager.setVisible(true); break;
  case 3: tools.manifestViewer.setVisible(true); break;
  }
  // Index 1 keeps the cheat dialogs and index 2 the state window; -1, 0 and 3 hide them all.
  hideDialogs(index != 1, index != 2);
  toolPane->relayout();
  data()->setVisible(true);
  halvex::Application::processEvents();
  data()->setFocused();
  toolList.setFocused();
}

auto ToolsWindow::setVisible(bool visible) -> void {
  data()->setVisible(visible);
  if(visible) halvex::Application::processEvents();
  else hideDialogs(true, true);
}

auto ToolsWindow::hideDialogs(bool cheatDialogs, bool stateWindow) -> void {
  if(cheatDialogs) {
    tools.cheatDatabase->setVisible(false);
    tools.cheatWindow->setVisible(false);
  }
  if(stateWindow) tools.stateWindow->setVisible(false);
}
