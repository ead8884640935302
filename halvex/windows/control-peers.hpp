#pragma once

// The Windows peers of the controls: canvas and viewport, push buttons,
// check and radio controls, label and group box, sliders, scroll bars and
// the progress bar, line and text edits, the combo button, and the native
// menus with the popup menu's owner window. Windows builds only.

#include <halvex/core/radio.hpp>
#include <halvex/windows/control-metrics.hpp>
#include <halvex/windows/windows-peers.hpp>

namespace halvex {

// The menu functions behind the portable menu building.
auto windowsNativeMenu() -> NativeMenu&;

struct wPopupMenu : pPopupMenu {
  using pPopupMenu::pPopupMenu;
  auto construct() -> void override;
  auto destruct() -> void override;
  static auto CALLBACK staticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT;

  // Never shown: the owner TrackPopupMenu reports the choice to.
  HWND hwnd = nullptr;
};

// What canvases and viewports answer alike: dropped files, keys swallowed
// while focusable, focus on a click, and the dialog code of a static.
auto surfaceProc(wNative& peer, UINT message, WPARAM wParam) -> std::optional<LRESULT>;

struct wCanvas : wControl<pCanvas> {
  using wControl::wControl;
  auto makeControl() -> void override { create(L"halvexWidget", WS_CHILD); }
  auto construct() -> void override;
  auto setDroppable(bool droppable) -> void override { DragAcceptFiles(hwnd, droppable); }
  auto setGeometry(Geometry geometry) -> void override;
  auto update() -> void override;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;
  auto paint() -> void;

  metrics::CanvasPicture picture;
};

struct wViewport : wControl<pViewport> {
  using wControl::wControl;
  auto makeControl() -> void override { create(L"halvexWidget", WS_CHILD | WS_DISABLED); }
  auto setDroppable(bool droppable) -> void override { DragAcceptFiles(hwnd, droppable); }
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;
};

// Paints a push button between BeginPaint and EndPaint: the themed or
// classic face, then the icon and the text, centred side by side (0) or
// one above the other (1).
struct ButtonFace {
  bool bordered = true;
  bool checked = false;
  bool enabled = true;
  UINT state = 0;
  Font font;
  molv::image icon;
  Orientation orientation = Orientation::Horizontal;
  molv::string text;
};
auto drawButton(HWND hwnd, const PAINTSTRUCT& ps, const ButtonFace& face) -> void;

// The three push-button kinds paint themselves and repaint on every change.
template<typename P, typename M> struct wPushButton : wControl<P> {
  using wControl<P>::wControl;
  auto object() const -> M& { return (M&)this->reference; }
  auto makeControl() -> void override;
  auto construct() -> void override { wControl<P>::construct(); this->repaint(); }
  auto setEnabled(bool enabled) -> void override { wControl<P>::setEnabled(enabled); this->repaint(); }
  auto setVisible(bool visible) -> void override { wControl<P>::setVisible(visible); this->repaint(); }
  auto setFont(const Font& font) -> void override { wControl<P>::setFont(font); this->repaint(); }
  auto minimumSize() const -> Size override;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;
  auto paint() -> void;
};

struct wButton : wPushButton<pButton, mButton> {
  using wPushButton::wPushButton;
  auto command(WORD) -> std::optional<LRESULT> override { object().doActivate(); return 0; }
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;
};

struct wCheckButton : wPushButton<pCheckButton, mCheckButton> {
  using wPushButton::wPushButton;
  auto construct() -> void override;
  auto setChecked(bool checked) -> void override;
  auto command(WORD) -> std::optional<LRESULT> override { onToggle(); return 0; }
};

// Sets each radio control of class M in the group from its flag.
template<typename M> auto drawRadioControls(const sObject& group) -> void {
  radioMembers(group, [](mObject& member) {
    auto radio = dynamic_cast<M*>(&member);
    if(!radio || !radio->peer()) return;
    SendMessageW((HWND)((pWidget*)radio->peer())->handle(), BM_SETCHECK, radio->checked() ? BST_CHECKED : BST_UNCHECKED, 0);
  });
}

struct wRadioButton : wPushButton<pRadioButton, mRadioButton> {
  using wPushButton::wPushButton;
  auto construct() -> void override;
  auto setChecked() -> void override { drawRadioControls<mRadioButton>(object().state.group); }
  auto setGroup(const Group&) -> void override;
  auto command(WORD) -> std::optional<LRESULT> override { onActivate(); return 0; }
};

struct wCheckLabel : wControl<pCheckLabel> {
  using wControl::wControl;
  auto object() const -> mCheckLabel& { return (mCheckLabel&)reference; }
  auto makeControl() -> void override { create(L"BUTTON", WS_CHILD | WS_TABSTOP | BS_CHECKBOX); }
  auto construct() -> void override;
  auto minimumSize() const -> Size override;
  auto setChecked(bool checked) -> void override;
  auto setText(const molv::string& text) -> void override;
  auto command(WORD) -> std::optional<LRESULT> override { onToggle(); return 0; }
};

struct wRadioLabel : wControl<pRadioLabel> {
  using wControl::wControl;
  auto object() const -> mRadioLabel& { return (mRadioLabel&)reference; }
  auto makeControl() -> void override { create(L"BUTTON", WS_CHILD | WS_TABSTOP | BS_RADIOBUTTON); }
  auto construct() -> void override;
  auto setChecked() -> void override { drawRadioControls<mRadioLabel>(object().state.group); }
  auto setGroup(const Group&) -> void override;
  auto setText(const molv::string& text) -> void override;
  auto command(WORD) -> std::optional<LRESULT> override { onActivate(); return 0; }
};

struct wLabel : wControl<pLabel> {
  using wControl::wControl;
  auto object() const -> mLabel& { return (mLabel&)reference; }
  auto makeControl() -> void override { create(L"halvexWidget", WS_CHILD); }
  auto construct() -> void override { wControl::construct(); repaint(); }
  auto minimumSize() const -> Size override;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;
  auto paint() -> void;
};

struct wFrame : wControl<pFrame> {
  using wControl::wControl;
  auto object() const -> mFrame& { return (mFrame&)reference; }
  auto makeControl() -> void override { create(L"BUTTON", WS_CHILD | BS_GROUPBOX, WS_EX_TRANSPARENT); }
  auto construct() -> void override;
  auto setText(const molv::string& text) -> void override;
  auto setGeometry(Geometry geometry) -> void override;
};

// Track bars: the range 0 to length - 1, a page an eighth of the length.
template<typename P, bool vertical> struct wSlider : wControl<P> {
  using wControl<P>::wControl;
  auto object() const -> mRangeWidget& { return (mRangeWidget&)this->reference; }
  auto makeControl() -> void override;
  auto construct() -> void override;
  auto minimumSize() const -> Size override { return vertical ? Size{scaleX(25), 0} : Size{0, scaleY(25)}; }
  auto setLength(uint32_t length) -> void override;
  auto setPosition(uint32_t position) -> void override;
  auto scroll(WORD) -> std::optional<LRESULT> override;
};
using wHorizontalSlider = wSlider<pHorizontalSlider, false>;
using wVerticalSlider = wSlider<pVerticalSlider, true>;

// Scroll bars page by an eighth of the range, whatever the control's page.
template<typename P, bool vertical> struct wScrollBar : wControl<P> {
  using wControl<P>::wControl;
  auto object() const -> mRangeWidget& { return (mRangeWidget&)this->reference; }
  auto makeControl() -> void override;
  auto construct() -> void override;
  auto minimumSize() const -> Size override { return vertical ? Size{scaleX(18), 0} : Size{0, scaleY(18)}; }
  auto setLength(uint32_t length) -> void override;
  auto setPosition(uint32_t position) -> void override;
  auto scroll(WORD request) -> std::optional<LRESULT> override;
};
using wHorizontalScrollBar = wScrollBar<pHorizontalScrollBar, false>;
using wVerticalScrollBar = wScrollBar<pVerticalScrollBar, true>;

struct wProgressBar : wControl<pProgressBar> {
  using wControl::wControl;
  auto makeControl() -> void override;
  auto construct() -> void override;
  auto setPosition(uint32_t position) -> void override;
};

// The background brush and colours both edits hand their control.
struct EditColors {
  auto setBackground(Color color) -> void;
  auto answer(HDC hdc, Color background, Color foreground) const -> LRESULT;
  auto release() -> void;

  HBRUSH brush = nullptr;
};

struct wLineEdit : wControl<pLineEdit> {
  using wControl::wControl;
  auto object() const -> mLineEdit& { return (mLineEdit&)reference; }
  auto makeControl() -> void override;
  auto construct() -> void override;
  auto destruct() -> void override;
  auto minimumSize() const -> Size override;
  auto setBackgroundColor(Color color) -> void override;
  auto setEditable(bool editable) -> void override;
  auto setForegroundColor(Color color) -> void override;
  auto setText(const molv::string& text) -> void override;
  auto text() const -> molv::string;
  auto command(WORD code) -> std::optional<LRESULT> override;
  auto color(HDC hdc) -> std::optional<LRESULT> override;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;

  EditColors colors;
};

struct wTextEdit : wControl<pTextEdit> {
  using wControl::wControl;
  auto object() const -> mTextEdit& { return (mTextEdit&)reference; }
  auto makeControl() -> void override;
  auto construct() -> void override;
  auto destruct() -> void override;
  auto setBackgroundColor(Color color) -> void override;
  auto setEditable(bool editable) -> void override;
  auto setForegroundColor(Color color) -> void override;
  auto setText(const molv::string& text) -> void override;
  auto setTextCursor(TextRange cursor) -> void override;
  auto text() const -> molv::string override;
  auto command(WORD code) -> std::optional<LRESULT> override;
  auto color(HDC hdc) -> std::optional<LRESULT> override;
  auto windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> override;
  // Inserts the clipboard's text with its line ends made CR LF; the
  // clipboard itself is left as it is.
  auto paste() -> void;

  EditColors colors;
};

struct wComboButton : wControl<pComboButton> {
  using wControl::wControl;
  auto object() const -> mComboButton& { return (mComboButton&)reference; }
  auto makeControl() -> void override;
  auto construct() -> void override;
  auto append(mComboButtonItem& item) -> void override;
  auto remove(mComboButtonItem& item) -> void override;
  auto reset() -> void override { SendMessageW(hwnd, CB_RESETCONTENT, 0, 0); }
  auto minimumSize() const -> Size override;
  auto chromeWidth() const -> float;
  auto setGeometry(Geometry geometry) -> void override;
  auto command(WORD code) -> std::optional<LRESULT> override;
  auto doMouseHover() -> void override;

  // The entry shown when the list dropped down; -1 while it is up.
  int32_t openedAt = -1;
};

struct wComboButtonItem : pComboButtonItem {
  using pComboButtonItem::pComboButtonItem;
  auto setSelected() -> void override;
  auto setText(const molv::string& text) -> void override;
  // The combo button's peer, null while it has none.
  auto combo() const -> wComboButton*;
};

}
