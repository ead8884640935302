#pragma once

// A small modal window that asks for one line of text: a name for something
// to be created, or a new name for something that exists. It accepts any
// text; the caller decides what to do with it.

#include <molv/image/image.hpp>

#include <halvex/core/handles.hpp>

namespace halvex {

struct NameDialog {
  NameDialog();

  auto setAlignment(Alignment alignment) -> NameDialog&;
  auto setAlignment(const Window& relativeTo, Alignment alignment = Alignment::Center) -> NameDialog&;
  auto setIcon(const molv::image& icon) -> NameDialog& { this->icon = icon; return *this; }
  auto setText(const molv::string& text) -> NameDialog& { this->text = text; return *this; }
  auto setTitle(const molv::string& title) -> NameDialog& { this->title = title; return *this; }

  // The accepted text; empty after Cancel, the close button or Escape.
  auto create(const molv::string& name = "") -> molv::string { return show("Create", name); }
  auto rename(const molv::string& name) -> molv::string { return show("Rename", name); }
  auto show(const molv::string& mode, const molv::string& name) -> molv::string;

  Window window;
  VerticalLayout layout{&window};
  Label textLabel;
  HorizontalLayout nameLayout;
  Canvas iconCanvas;
  LineEdit nameValue;
  HorizontalLayout controlLayout;
  Widget controlSpacer;
  Button acceptButton;
  Button cancelButton;

  Alignment alignment = Alignment::Center;
  molv::image icon;
  Window relativeTo{sObject()};
  molv::string text;
  molv::string title;
  molv::string result;

private:
  auto close() -> void;
  // Set by a close before the modal loop runs, so that it is not lost.
  bool closed = false;
};

}
