#pragma once

// The handles through which programs hold toolkit objects: small values
// sharing one object, copied freely. A default-constructed handle makes a
// new object of its class; copies share it, and when the last one goes the
// object is reset, its peer destructed, its self reference dropped and the
// object deleted, in that order. Every operation of the object is reached
// through ->; the common ones are forwarded directly and return the handle,
// so calls chain.

#include <halvex/core/application.hpp>
#include <halvex/core/chooser.hpp>
#include <halvex/core/layout.hpp>
#include <halvex/core/menu.hpp>
#include <halvex/core/object.hpp>
#include <halvex/core/table-view.hpp>
#include <halvex/core/text-entry.hpp>
#include <halvex/core/timer.hpp>
#include <halvex/core/widget.hpp>
#include <halvex/core/window.hpp>

namespace halvex {

struct Object {
  Object() : Object(make<mObject>()) {}
  explicit Object(const sObject& object) : _object(object) {}

  // Valid when the object has a parent or is not abstract: a new object of
  // a non-root class tests false until it is attached.
  explicit operator bool() const { return data() && (data()->parent() || !data()->abstract()); }
  auto operator==(const Object& other) const -> bool { return _object.data() == other._object.data(); }

  auto data() const -> mObject* { return _object.data(); }
  auto shared() const -> const sObject& { return _object; }
  auto operator->() const -> mObject* { return data(); }
  auto property(const molv::string& name) const -> molv::string { return data()->property(name); }
  auto setProperty(const molv::string& name, const molv::string& value) -> Object& { data()->setProperty(name, value); return *this; }

protected:
  sObject _object;
};

template<typename Self, typename M, typename Base = Object>
struct Handle : Base {
  using Base::Base;

  auto data() const -> M* { return static_cast<M*>(this->_object.data()); }
  auto operator->() const -> M* { return data(); }

  auto enabled(bool recursive = false) const -> bool { return data()->enabled(recursive); }
  auto focused() const -> bool { return data()->focused(); }
  auto font(bool recursive = false) const -> Font { return data()->font(recursive); }
  auto offset() const -> int { return data()->offset(); }
  auto property(const molv::string& name) const -> molv::string { return data()->property(name); }
  auto visible(bool recursive = false) const -> bool { return data()->visible(recursive); }
  auto remove() -> Self& { data()->remove(); return self(); }
  auto reset() -> Self& { data()->reset(); return self(); }
  auto setEnabled(bool enabled = true) -> Self& { data()->setEnabled(enabled); return self(); }
  auto setFocused() -> Self& { data()->setFocused(); return self(); }
  auto setFont(const Font& font = {}) -> Self& { data()->setFont(font); return self(); }
  auto setProperty(const molv::string& name, const molv::string& value) -> Self& { data()->setProperty(name, value); return self(); }
  auto setVisible(bool visible = true) -> Self& { data()->setVisible(visible); return self(); }

protected:
  auto self() -> Self& { return static_cast<Self&>(*this); }
};

#define HALVEX_HANDLE(Name, Base) \
  struct Name : Handle<Name, m##Name, Base> { \
    Name() : Handle(make<m##Name>()) {} \
    explicit Name(const sObject& object) : Handle(object) {}

struct Group;
struct HorizontalLayout;
struct VerticalLayout;
struct TableLayout;

HALVEX_HANDLE(Sizable, Object)
  auto geometry() const -> Geometry { return data()->geometry(); }
  auto setGeometry(Geometry geometry) -> Sizable& { data()->setGeometry(geometry); return self(); }
};

HALVEX_HANDLE(Widget, Sizable)
  auto setToolTip(const molv::string& toolTip = "") -> Widget& { data()->setToolTip(toolTip); return self(); }
};

HALVEX_HANDLE(Group, Object)
  // The menu radio items among the members that are attached somewhere.
  auto menuRadioItems() const -> molv::vector<struct MenuRadioItem>;
};

HALVEX_HANDLE(Timer, Object)
  auto setInterval(uint32_t interval) -> Timer& { data()->setInterval(interval); return self(); }
  auto onActivate(const molv::function<void()>& callback = {}) -> Timer& { data()->onActivate(callback); return self(); }
};

HALVEX_HANDLE(StatusBar, Object)
  explicit StatusBar(Window* parent);
  auto setText(const molv::string& text = "") -> StatusBar& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(MenuBar, Object)
  explicit MenuBar(Window* parent);
  auto append(const struct Menu& menu) -> MenuBar&;
};

HALVEX_HANDLE(Window, Object)
  auto append(const MenuBar& menuBar) -> Window& { data()->append(menuBar); return self(); }
  auto append(const Sizable& sizable) -> Window& { data()->append(sizable); return self(); }
  auto append(const StatusBar& statusBar) -> Window& { data()->append(statusBar); return self(); }
  auto setGeometry(Geometry geometry) -> Window& { data()->setGeometry(geometry); return self(); }
  auto setModal(bool modal = true) -> Window& { data()->setModal(modal); return self(); }
  auto setTitle(const molv::string& title = "") -> Window& { data()->setTitle(title); return self(); }
};

HALVEX_HANDLE(Action, Object)
};

HALVEX_HANDLE(PopupMenu, Object)
  auto append(const Action& action) -> PopupMenu& { data()->append(action); return self(); }
};

HALVEX_HANDLE(Menu, Action)
  explicit Menu(MenuBar* parent);
  explicit Menu(Menu* parent);
  auto append(const Action& action) -> Menu& { data()->append(action); return self(); }
  auto setIcon(const molv::image& icon = {}) -> Menu& { data()->setIcon(icon); return self(); }
  auto setText(const molv::string& text = "") -> Menu& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(MenuItem, Action)
  explicit MenuItem(Menu* parent);
  explicit MenuItem(PopupMenu* parent);
  auto onActivate(const molv::function<void()>& callback = {}) -> MenuItem& { data()->onActivate(callback); return self(); }
  auto setIcon(const molv::image& icon = {}) -> MenuItem& { data()->setIcon(icon); return self(); }
  auto setText(const molv::string& text = "") -> MenuItem& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(MenuCheckItem, Action)
  explicit MenuCheckItem(Menu* parent);
  auto onToggle(const molv::function<void()>& callback = {}) -> MenuCheckItem& { data()->onToggle(callback); return self(); }
  auto setChecked(bool checked = true) -> MenuCheckItem& { data()->setChecked(checked); return self(); }
  auto setText(const molv::string& text = "") -> MenuCheckItem& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(MenuRadioItem, Action)
  explicit MenuRadioItem(Menu* parent);
  auto onActivate(const molv::function<void()>& callback = {}) -> MenuRadioItem& { data()->onActivate(callback); return self(); }
  auto setChecked() -> MenuRadioItem& { data()->setChecked(); return self(); }
  auto setText(const molv::string& text = "") -> MenuRadioItem& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(MenuSeparator, Action)
  explicit MenuSeparator(Menu* parent);
};

HALVEX_HANDLE(Button, Widget)
  Button(HorizontalLayout* parent, Size size, float spacing = scaleY(5));
  Button(TableLayout* parent, Size size);
  auto onActivate(const molv::function<void()>& callback = {}) -> Button& { data()->onActivate(callback); return self(); }
  auto setBordered(bool bordered = true) -> Button& { data()->setBordered(bordered); return self(); }
  auto setText(const molv::string& text = "") -> Button& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(CheckButton, Widget)
};

HALVEX_HANDLE(RadioButton, Widget)
};

HALVEX_HANDLE(CheckLabel, Widget)
  CheckLabel(VerticalLayout* parent, Size size);
  CheckLabel(HorizontalLayout* parent, Size size);
  auto onToggle(const molv::function<void()>& callback = {}) -> CheckLabel& { data()->onToggle(callback); return self(); }
  auto setChecked(bool checked = true) -> CheckLabel& { data()->setChecked(checked); return self(); }
  auto setText(const molv::string& text = "") -> CheckLabel& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(RadioLabel, Widget)
  RadioLabel(HorizontalLayout* parent, Size size);
  auto onActivate(const molv::function<void()>& callback = {}) -> RadioLabel& { data()->onActivate(callback); return self(); }
  auto setChecked() -> RadioLabel& { data()->setChecked(); return self(); }
  auto setText(const molv::string& text = "") -> RadioLabel& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(Label, Widget)
  Label(VerticalLayout* parent, Size size, float spacing = scaleY(5));
  Label(HorizontalLayout* parent, Size size, float spacing = scaleY(5));
  Label(TableLayout* parent, Size size);
  auto setAlignment(Alignment alignment = {}) -> Label& { data()->setAlignment(alignment); return self(); }
  auto setForegroundColor(Color color = {}) -> Label& { data()->setForegroundColor(color); return self(); }
  auto setText(const molv::string& text = "") -> Label& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(Frame, Widget)
  auto append(const Sizable& sizable) -> Frame& { data()->append(sizable); return self(); }
};

HALVEX_HANDLE(Canvas, Widget)
};

HALVEX_HANDLE(HorizontalResizeGrip, Canvas)
};

HALVEX_HANDLE(VerticalResizeGrip, Canvas)
};

HALVEX_HANDLE(Viewport, Widget)
  Viewport(HorizontalLayout* parent, Size size, float spacing);
};

HALVEX_HANDLE(ComboButtonItem, Object)
  auto setSelected() -> ComboButtonItem& { data()->setSelected(); return self(); }
  auto setText(const molv::string& text = "") -> ComboButtonItem& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(ComboButton, Widget)
  ComboButton(HorizontalLayout* parent, Size size);
  auto append(const ComboButtonItem& item) -> ComboButton& { data()->append(item); return self(); }
  auto onChange(const molv::function<void()>& callback = {}) -> ComboButton& { data()->onChange(callback); return self(); }
};

HALVEX_HANDLE(TabFrameItem, Object)
  auto append(const Sizable& sizable) -> TabFrameItem& { data()->append(sizable); return self(); }
  auto setText(const molv::string& text = "") -> TabFrameItem& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(TabFrame, Widget)
  auto append(const TabFrameItem& item) -> TabFrame& { data()->append(item); return self(); }
};

HALVEX_HANDLE(HorizontalSlider, Widget)
  HorizontalSlider(TableLayout* parent, Size size);
  auto setLength(uint32_t length) -> HorizontalSlider& { data()->setLength(length); return self(); }
  auto setPosition(uint32_t position) -> HorizontalSlider& { data()->setPosition(position); return self(); }
};

HALVEX_HANDLE(VerticalSlider, Widget)
};

HALVEX_HANDLE(HorizontalScrollBar, Widget)
};

HALVEX_HANDLE(VerticalScrollBar, Widget)
};

HALVEX_HANDLE(ProgressBar, Widget)
};

HALVEX_HANDLE(LineEdit, Widget)
  LineEdit(TableLayout* parent, Size size);
  auto setText(const molv::string& text = "") -> LineEdit& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(TextEdit, Widget)
  auto setText(const molv::string& text = "") -> TextEdit& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(HexEdit, Widget)
};

HALVEX_HANDLE(TableViewColumn, Object)
};

HALVEX_HANDLE(TableViewCell, Object)
};

HALVEX_HANDLE(TableViewItem, Object)
  explicit TableViewItem(struct TableView* parent);
  auto append(const TableViewCell& cell) -> TableViewItem& { data()->append(cell); return self(); }
};

HALVEX_HANDLE(ListViewItem, TableViewItem)
  auto setText(const molv::string& text = "") -> ListViewItem& { data()->setText(text); return self(); }
};

HALVEX_HANDLE(TableView, Widget)
  auto append(const TableViewColumn& column) -> TableView& { data()->append(column); return self(); }
  auto append(const TableViewItem& item) -> TableView& { data()->append(item); return self(); }
};

HALVEX_HANDLE(ListView, TableView)
  auto append(const ListViewItem& item) -> ListView& { data()->append(item); return self(); }
};

HALVEX_HANDLE(FixedLayoutCell, Object)
  auto geometry() const -> Geometry { return data()->geometry(); }
  auto setGeometry(Geometry geometry) -> FixedLayoutCell& { data()->setGeometry(geometry); return self(); }
  auto sizable() const -> Sizable { return data()->sizable(); }
};

HALVEX_HANDLE(HorizontalLayoutCell, Object)
  auto setAlignment(molv::maybe<float> alignment = {}) -> HorizontalLayoutCell& { data()->setAlignment(alignment); return self(); }
  auto setSize(Size size) -> HorizontalLayoutCell& { data()->setSize(size); return self(); }
  auto setSpacing(float spacing) -> HorizontalLayoutCell& { data()->setSpacing(spacing); return self(); }
  auto sizable() const -> Sizable { return data()->sizable(); }
};

HALVEX_HANDLE(VerticalLayoutCell, Object)
  auto setAlignment(molv::maybe<float> alignment = {}) -> VerticalLayoutCell& { data()->setAlignment(alignment); return self(); }
  auto setSize(Size size) -> VerticalLayoutCell& { data()->setSize(size); return self(); }
  auto setSpacing(float spacing) -> VerticalLayoutCell& { data()->setSpacing(spacing); return self(); }
  auto sizable() const -> Sizable { return data()->sizable(); }
};

HALVEX_HANDLE(TableLayoutCell, Object)
  auto setAlignment(Alignment alignment = {}) -> TableLayoutCell& { data()->setAlignment(alignment); return self(); }
  auto setSize(Size size) -> TableLayoutCell& { data()->setSize(size); return self(); }
  auto sizable() const -> Sizable { return data()->sizable(); }
};

HALVEX_HANDLE(TableLayoutColumn, Object)
  auto setAlignment(Alignment alignment = {}) -> TableLayoutColumn& { data()->setAlignment(alignment); return self(); }
  auto setSpacing(float spacing) -> TableLayoutColumn& { data()->setSpacing(spacing); return self(); }
};

HALVEX_HANDLE(TableLayoutRow, Object)
  auto setAlignment(Alignment alignment = {}) -> TableLayoutRow& { data()->setAlignment(alignment); return self(); }
  auto setSpacing(float spacing) -> TableLayoutRow& { data()->setSpacing(spacing); return self(); }
};

HALVEX_HANDLE(FixedLayout, Sizable)
  auto append(const Sizable& sizable, Geometry geometry) -> FixedLayout& { data()->append(sizable, geometry); return self(); }
};

HALVEX_HANDLE(HorizontalLayout, Sizable)
  HorizontalLayout(VerticalLayout* parent, Size size, float spacing = scaleY(5));
  auto append(const Sizable& sizable, Size size, float spacing = scaleY(5)) -> HorizontalLayout& { data()->append(sizable, size, spacing); return self(); }
};

HALVEX_HANDLE(VerticalLayout, Sizable)
  explicit VerticalLayout(Window* parent);
  VerticalLayout(VerticalLayout* parent, Size size);
  auto append(const Sizable& sizable, Size size, float spacing = scaleY(5)) -> VerticalLayout& { data()->append(sizable, size, spacing); return self(); }
  auto setVisible(bool visible = true) -> VerticalLayout& { data()->setVisible(visible); return self(); }
};

HALVEX_HANDLE(TableLayout, Sizable)
  auto append(const Sizable& sizable, Size size) -> TableLayout& { data()->append(sizable, size); return self(); }
};

#undef HALVEX_HANDLE

inline auto MenuBar::append(const Menu& menu) -> MenuBar& { data()->append(menu); return self(); }

namespace detail {
// A new handle, appended to the parent when there is one.
template<typename H, typename P, typename... A> auto adopt(H handle, P* parent, const A&... arguments) -> void {
  if(parent) (*parent)->append(handle, arguments...);
}
}

inline StatusBar::StatusBar(Window* parent) : StatusBar() { detail::adopt(*this, parent); }
inline MenuBar::MenuBar(Window* parent) : MenuBar() { detail::adopt(*this, parent); }
inline Menu::Menu(MenuBar* parent) : Menu() { detail::adopt(*this, parent); }
inline Menu::Menu(Menu* parent) : Menu() { detail::adopt(Action(_object), parent); }
inline MenuItem::MenuItem(Menu* parent) : MenuItem() { detail::adopt(Action(_object), parent); }
inline MenuItem::MenuItem(PopupMenu* parent) : MenuItem() { detail::adopt(Action(_object), parent); }
inline MenuCheckItem::MenuCheckItem(Menu* parent) : MenuCheckItem() { detail::adopt(Action(_object), parent); }
inline MenuRadioItem::MenuRadioItem(Menu* parent) : MenuRadioItem() { detail::adopt(Action(_object), parent); }
inline MenuSeparator::MenuSeparator(Menu* parent) : MenuSeparator() { detail::adopt(Action(_object), parent); }
inline Button::Button(HorizontalLayout* parent, Size size, float spacing) : Button() { detail::adopt(Sizable(_object), parent, size, spacing); }
inline Button::Button(TableLayout* parent, Size size) : Button() { detail::adopt(Sizable(_object), parent, size); }
inline CheckLabel::CheckLabel(VerticalLayout* parent, Size size) : CheckLabel() { detail::adopt(Sizable(_object), parent, size, scaleY(5)); }
inline CheckLabel::CheckLabel(HorizontalLayout* parent, Size size) : CheckLabel() { detail::adopt(Sizable(_object), parent, size, scaleY(5)); }
inline RadioLabel::RadioLabel(HorizontalLayout* parent, Size size) : RadioLabel() { detail::adopt(Sizable(_object), parent, size, scaleY(5)); }
inline Label::Label(VerticalLayout* parent, Size size, float spacing) : Label() { detail::adopt(Sizable(_object), parent, size, spacing); }
inline Label::Label(HorizontalLayout* parent, Size size, float spacing) : Label() { detail::adopt(Sizable(_object), parent, size, spacing); }
inline Label::Label(TableLayout* parent, Size size) : Label() { detail::adopt(Sizable(_object), parent, size); }
inline Viewport::Viewport(HorizontalLayout* parent, Size size, float spacing) : Viewport() { detail::adopt(Sizable(_object), parent, size, spacing); }
inline ComboButton::ComboButton(HorizontalLayout* parent, Size size) : ComboButton() { detail::adopt(Sizable(_object), parent, size, scaleY(5)); }
inline HorizontalSlider::HorizontalSlider(TableLayout* parent, Size size) : HorizontalSlider() { detail::adopt(Sizable(_object), parent, size); }
inline LineEdit::LineEdit(TableLayout* parent, Size size) : LineEdit() { detail::adopt(Sizable(_object), parent, size); }
inline VerticalLayout::VerticalLayout(Window* parent) : VerticalLayout() { detail::adopt(Sizable(_object), parent); }
inline VerticalLayout::VerticalLayout(VerticalLayout* parent, Size size) : VerticalLayout() { detail::adopt(Sizable(_object), parent, size, scaleY(5)); }
inline HorizontalLayout::HorizontalLayout(VerticalLayout* parent, Size size, float spacing) : HorizontalLayout() { detail::adopt(Sizable(_object), parent, size, spacing); }
inline TableViewItem::TableViewItem(TableView* parent) : TableViewItem() { detail::adopt(*this, parent); }

}
