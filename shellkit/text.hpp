#pragma once

// Text helpers of the front-end services, on std::string (UTF-8) and
// std::wstring (UTF-16 units, for the Windows calls). No state: any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace shellkit {

// The blank characters that trim() removes.
inline constexpr const char* blanks = " \t\r\n";

// Both read up to the first zero; a refused conversion gives the empty text.
auto toUtf16(const std::string& text) -> std::wstring;
auto toUtf8(const std::wstring& text) -> std::string;

// Lowers A to Z only; bytes from 128 up stay.
auto toLower(std::string text) -> std::string;

// Every occurrence, left to right, searching on behind each inserted text;
// an empty `from` changes nothing.
auto replaceAllInPlace(std::string& text, const std::string& from, const std::string& to) -> void;
auto replaceAll(std::string text, const std::string& from, const std::string& to) -> std::string;
auto replaceAll(std::string text, const std::string& from, char to) -> std::string;
auto replaceAll(std::string text, char from, char to) -> std::string;
// The first occurrence only; unchanged when there is none. An empty `from`
// is found at the start.
auto replaceFirstChar(const std::string& text, char character, const std::string& replacement) -> std::string;
auto replaceFirst(const std::string& text, const std::string& from, const std::string& to) -> std::string;

// CR LF and lone CR become LF.
auto normalizeLineEndings(std::string text) -> std::string;

auto trimInPlace(std::string& text, const std::string& characters) -> void;
auto trim(std::string text, const std::string& characters) -> std::string;
auto trim(const std::string& text) -> std::string;
auto isBlank(const std::string& text) -> bool;

auto bytesToString(const std::vector<uint8_t>& bytes) -> std::string;

auto join(const std::vector<std::string>& list, const std::string& separator) -> std::string;
// One piece more than the text holds separators; empty pieces stay. The
// separator must not be empty (an empty one gives the whole text as one piece).
auto split(std::string text, const std::string& separator) -> std::vector<std::string>;
auto contains(const std::vector<std::string>& list, const std::string& text) -> bool;

}
