/*
 * Shows the tag-free About text in an information box with OK.
 */
#include <shellkit/about.hpp>

namespace shellkit {

auto showAbout(WindowHandle owner) -> void {
  messageBox(aboutPlainText(), aboutTitle(), box::Ok | box::IconInformation, owner);
}

}
