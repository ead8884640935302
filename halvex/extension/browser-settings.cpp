/*
 * Loads and stores one flag in a small markup document. Reading and saving both parse the whole
 * file first, so saving changes one node in the existing tree and writes the tree back.
 */
#include <halvex/extension/browser-settings.hpp>

#include <molv/directory.hpp>
#include <molv/file-buffer.hpp>
#include <molv/file.hpp>
#include <molv/host.hpp>
#include <molv/markup/qel.hpp>
#include <molv/path.hpp>

namespace halvex::browser {

namespace {
const char* key = "BrowserDialog/ShowHidden";

auto readText(const molv::string& path) -> molv::string {
  auto bytes = molv::file::read(path);
  molv::string text;
  text.resize(uint32_t(bytes.size()));
  for(uint64_t n = 0; n < bytes.size(); n++) text.writableData()[n] = char(bytes[n]);
  return text;
}

// False when the text breaks a rule of the format.
auto parse(const molv::string& text, molv::Markup::Node& document) -> bool {
  molv::string copy = text;
  try {
    molv::qel::parseDocument(document, copy, "");
  } catch(const char*) {
    return false;
  }
  return true;
}
}

auto settingsPath() -> molv::string { return {molv::Path::userData(), "halvex/browser-dialog.qel"}; }

auto readShowHidden(const molv::string& path) -> bool {
  molv::Markup::Node document;
  if(!parse(readText(path), document)) return true;
  // The lookup may give no node, which counts as true; any text other than "true" counts as false.
  auto node = document[key];
  return !node || node.text() == "true";
}

auto saveShowHidden(const molv::string& path, bool showHidden) -> bool {
  molv::Markup::Node document;
  // Stopping here keeps a file that cannot be parsed from being replaced by a document holding
  // this one node.
  if(!parse(readText(path), document)) return false;
  document(key)->value = showHidden ? "true" : "false";
  // The folder has to exist before the file in it can be opened for writing.
  molv::directory::create(molv::Path::absoluteFolder(path));
  auto text = molv::qel::serialize(document, "");
  molv::file_buffer file;
  if(!file.open(path, molv::file_mode::write)) return false;
  for(char byte : text) file.write(uint8_t(byte));
  // The result of close is passed on, so a failure at that last step reaches the caller.
  return file.close();
}

}
