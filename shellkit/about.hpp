#pragma once

// The program's identity texts and its About box (a task dialog with links).

#include <cstdint>
#include <string>

#include <shellkit/message-box.hpp>

namespace shellkit {

// Inline so that every unit that includes this header sees them built before
// its own static objects (the PNG text chunk is made from them).
inline const std::string productName = "tarquil";
inline const std::string productVersion = "1.3.3";
// The name and version, as the window title and the About box show them.
inline const std::string productIdentity = productName + " " + productVersion;
inline const std::string siteAddress = "https://tarquil.example";
inline const std::string programPageUrl = siteAddress + "/en" + "/projects/tarquil/";

extern const std::string aboutTextEnglish;
extern const std::string aboutTextRussian;

// "Menu.Help.About" with its first "|" replaced by the product name.
auto aboutTitle() -> std::string;
// The product name and version.
auto aboutInstruction() -> std::string;
// The Russian text for "ru", else the English one.
auto aboutContent() -> std::string;
// The instruction, a blank line and the content without its link markup:
// the text of the plain box shown where the task dialog is missing.
auto aboutPlainText() -> std::string;

// On Windows a task dialog, or a plain box without common controls 6;
// elsewhere the plain box.
auto showAbout(WindowHandle owner) -> void;
// The task dialog's callback (Windows only): (HWND, UINT, WPARAM, LPARAM, LONG_PTR) -> HRESULT:
// a clicked link opens in the shell; the box made closes on Escape.
auto aboutLinkCallback(void* window, uint32_t notification, uintptr_t wParam, intptr_t lParam, intptr_t data) -> long;

}
