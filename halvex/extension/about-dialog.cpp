#include <halvex/extension/about-dialog.hpp>

#include <algorithm>

#include <molv/invoke.hpp>

#include <halvex/extension/texts.hpp>

namespace halvex {

auto AboutDialog::setAlignment(Alignment alignment) -> AboutDialog& {
  state.relativeTo.reset();
  state.alignment = alignment;
  return *this;
}

auto AboutDialog::setAlignment(const Window& relativeTo, Alignment alignment) -> AboutDialog& {
  state.relativeTo = relativeTo.shared();
  state.alignment = alignment;
  return *this;
}

auto AboutDialog::setLogo(const molv::image& logo) -> AboutDialog& {
  state.logo = logo;
  state.logo.transform(false, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
  // The background in the logo's own channel layout, which is now 0x00RRGGBB.
  state.logo.alphaBlend(LogoBackground);
  return *this;
}

auto AboutDialog::displayedWebsite(const molv::string& website) -> molv::string {
  molv::string shown = website;
  if(shown.beginsWith("http://")) return shown.removePrefix("http://");
  if(shown.beginsWith("https://")) return shown.removePrefix("https://");
  return shown;
}

auto AboutDialog::show() -> void {
  const Color ink{0, 0, 0, 255};
  Window box;
  box->onClose([&] { box.setModal(false); });

  VerticalLayout layout{&box};
  layout->setPadding({scaleX(5), scaleY(5), scaleX(5), scaleY(5)});

  bool hasLogo = state.logo.data() && state.logo.width() && state.logo.height();
  Label nameLabel{&layout, {-1, 0}, scaleY(5)};
  nameLabel->setCollapsible(true);
  nameLabel.setAlignment(Alignment::Center).setForegroundColor(ink).setText(state.name);
  nameLabel.setFont(Font("Georgia", 36).setBold());
  nameLabel.setVisible(state.name.size() && !hasLogo);

  Canvas logoCanvas;
  layout.append(logoCanvas, {-1, 0}, scaleY(5));
  logoCanvas->setCollapsible(true);
  if(hasLogo) {
    auto scaled = state.logo;
    scaled.scale(uint32_t(scaleX(state.logo.width())), uint32_t(scaleY(state.logo.height())), true);
    logoCanvas->setIcon(scaled);
  }
  logoCanvas.setVisible(hasLogo);

  Label descriptionLabel{&layout, {-1, 0}, scaleY(5)};
  descriptionLabel->setCollapsible(true);
  descriptionLabel.setAlignment(Alignment::Center).setForegroundColor(ink).setText(state.description);
  descriptionLabel.setVisible(state.description.size() > 0);

  struct Row {
    HorizontalLayout layout;
    Label key;
    Label value;
    HorizontalLayout link;
  };
  Row rows[4];
  const char* keys[4] = {"About.Version", "About.Copyright", "About.License", "About.Website"};
  const molv::string values[4] = {state.version, state.copyright, state.license, displayedWebsite(state.website)};
  Font bold = Font().setBold();
  for(uint32_t n = 0; n < 4; n++) {
    auto& row = rows[n];
    layout.append(row.layout, {-1, 0}, 0);
    row.layout->setCollapsible(true);
    row.key.setAlignment({1.0, 0.5}).setForegroundColor(ink).setFont(bold).setText({text(keys[n]), ":"});
    row.layout.append(row.key, {-1, 0}, scaleX(3));
    if(n < 3) {
      row.value.setAlignment({0.0, 0.5}).setForegroundColor(ink).setFont(bold).setText(values[n]);
      row.layout.append(row.value, {-1, 0}, scaleY(5));
    } else {
      // Sized to its text, so only the text reacts to the mouse.
      row.layout.append(row.link, {-1, 0}, scaleY(5));
      row.value.setAlignment({0.0, 0.5}).setForegroundColor({0, 0, 240, 255}).setFont(bold).setText(values[n]);
      row.value->setMouseCursor(MouseCursor::Hand);
      row.value->onMouseRelease([this](Mouse::Button button) {
        if(button != Mouse::Button::Left) return;
        if(openWebsite) openWebsite(state.website);
        else molv::invoke(state.website);
      });
      row.link.append(row.value, {0, 0}, scaleY(5));
    }
    row.layout.setVisible(values[n].size() > 0);
  }

  auto title = text("Menu.Help.About");
  title.replace("|", state.name.size() ? state.name : Application::name());
  box.setTitle(title);
  box->setBackgroundColor({255, 255, 240, 255});
  auto minimum = layout->minimumSize();
  auto g = box->geometry();
  box.setGeometry({g.x(), g.y(), std::max(scaleX(320), minimum.width()), minimum.height()});
  box->setResizable(false);
  box->setAlignment(Window(state.relativeTo), state.alignment);
  box->setDismissable(true);
  box.setVisible(true);
  box.setModal(true);
  box.setVisible(false);
}

}
