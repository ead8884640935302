/*
 * Reads a shader folder's manifest into settings, input and output properties and a list of
 * passes, then checks it against the limits. parse fills the whole manifest first and judges it
 * afterwards; the first broken limit becomes the refusal, and the result then carries that text
 * and no passes. preprocess is the later step that writes the settings into a shader's source.
 */
#include <kestrin/video/opengl/gl.hpp>
#include <kestrin/video/opengl/manifest.hpp>
#include <kestrin/video/opengl/tables.hpp>

#include <molv/directory.hpp>
#include <molv/file.hpp>

#include <cstdlib>

namespace kestrin::gl {

auto naturalValue(const molv::string& text) -> uint32_t {
  return uint32_t(molv::toNatural(text));
}

// A negative number keeps its bit pattern: -1 becomes 0xffffffff.
auto signedValue(const molv::string& text) -> uint32_t {
  return uint32_t(molv::toSigned(text));
}

// "150%" gives a factor of 1.5. Without the sign it returns false and leaves factor alone, which
// lets setSize fall back to pixels.
auto percentage(const molv::string& text, double& factor) -> bool {
  if(!text.endsWith("%")) return false;
  molv::string number = molv::slice(text, 0, int32_t(text.size()) - 1);
  factor = std::atof(number.data()) / 100.0;
  return true;
}

// Writes just one of the two: "50%" sets relative to 0.5, "640" sets absolute to 640. The other
// keeps the value it had.
auto setSize(const molv::string& text, uint32_t& absolute, double& relative) -> void {
  if(!percentage(text, relative)) absolute = naturalValue(text);
}

namespace {
  auto insertSetting(molv::vector<Setting>& settings, const molv::string& name, const molv::string& value) -> void {
    for(auto& setting : settings) {
      if(setting.name == name) {
        // A name given twice keeps one entry with the later value.
        setting.value = value;
        return;
      }
    }
    settings.append({name, value});
    settings.sort();
  }

  // A named file of the folder, or empty when the name is empty or names no file.
  auto filePath(const molv::string& folder, const molv::Markup::Node& node) -> molv::string {
    auto name = node.text();
    if(!name.size()) return {};
    // The two are joined as they stand, so folder has to end with its separator.
    molv::string path{folder, name};
    return molv::file::exists(path) ? path : molv::string{};
  }

  auto checkSize(const Size& size, uint32_t maximumSide, const char* what, molv::string& refusal) -> void {
    // Keeps the first refusal, so the caller can check one size after another without testing in
    // between.
    if(refusal.size()) return;
    if(size.absoluteWidth > maximumSide || size.absoluteHeight > maximumSide) {
      refusal = molv::string{what, " is ", size.absoluteWidth, "x", size.absoluteHeight, ", larger than ", maximumSide};
    }
    // A factor beyond the side limit can only ever be cut to it.
    if(!refusal.size() && (size.relativeWidth > maximumSide || size.relativeHeight > maximumSide ||
       size.relativeWidth < 0 || size.relativeHeight < 0)) {
      refusal = molv::string{what, " has a relative size out of range"};
    }
  }
}

auto Manifest::read(const molv::string& folder, uint32_t maximumSide) -> Manifest {
  auto bytes = molv::file::read(molv::string{folder, "manifest.qel"});
  molv::string text;
  // A missing or empty file leaves the text empty, and parse is still given a document.
  if(bytes.size()) text.append(bytes);
  return parse(molv::qel::unserialize(text, ""), folder, maximumSide);
}

auto Manifest::parse(const molv::Markup::Node& document, const molv::string& folder, uint32_t maximumSide) -> Manifest {
  Manifest manifest;
  // Defaults for an input node that leaves these out.
  manifest.format = GL_RGBA8, manifest.filter = GL_LINEAR, manifest.wrap = GL_CLAMP_TO_BORDER;
  // Each node held by a handle of its own while its children are walked.
  auto settingsNode = document["settings"], inputNode = document["input"], outputNode = document["output"];
  for(auto& child : settingsNode->children) insertSetting(manifest.settings, child->name, child.text());
  for(auto& child : inputNode->children) {
    auto& name = child->name;
    if(name == "history") manifest.history = naturalValue(child.text());
    if(name == "format") manifest.format = formatFromName(child.text());
    if(name == "filter") manifest.filter = filterFromName(child.text());
    if(name == "wrap") manifest.wrap = wrapFromName(child.text());
  }
  for(auto& child : outputNode->children) {
    if(child->name == "width") setSize(child.text(), manifest.output.absoluteWidth, manifest.output.relativeWidth);
    if(child->name == "height") setSize(child.text(), manifest.output.absoluteHeight, manifest.output.relativeHeight);
  }
  for(auto& node : document.find("program")) {
    PassEntry pass;
    // Unlike the input's, these come straight from the name lookups, even for a node that is
    // absent.
    pass.filter = filterFromName(node["filter"].text());
    pass.wrap = wrapFromName(node["wrap"].text());
    pass.modulo = signedValue(node["modulo"].text());
    // An absent or zero modulo becomes 300, so a pass never carries 0 as a divisor.
    if(!pass.modulo) pass.modulo = 300;
    setSize(node["width"].text(), pass.size.absoluteWidth, pass.size.relativeWidth);
    setSize(node["height"].text(), pass.size.absoluteHeight, pass.size.relativeHeight);
    pass.format = formatFromName(node["format"].text());
    pass.vertex = filePath(folder, node["vertex"]);
    pass.geometry = filePath(folder, node["geometry"]);
    pass.fragment = filePath(folder, node["fragment"]);
    for(auto& child : node.find("pixmap")) {
      // Starts with the pass's own format, filter and wrap, so those must be read before this
      // loop; the pixmap's child nodes override them one by one. Its path is not tested for
      // existence here.
      PixmapEntry pixmap{molv::string{folder, child.text()}, pass.format, pass.filter, pass.wrap};
      // Without a name the path would be the folder itself.
      if(!child.text().size()) continue;
      if(auto format = child["format"]) pixmap.format = formatFromName(format.text());
      if(auto filter = child["filter"]) pixmap.filter = filterFromName(filter.text());
      if(auto wrap = child["wrap"]) pixmap.wrap = wrapFromName(wrap.text());
      pass.pixmaps.append(pixmap);
    }
    manifest.passes.append(pass);
  }

  auto& refusal = manifest.refusal;
  if(manifest.history > MaximumHistory) {
    refusal = molv::string{"history of ", manifest.history, " frames, more than ", MaximumHistory};
  }
  if(!refusal.size() && integerFormat(manifest.format)) {
    refusal = "the input picture cannot be an integer texture";
  }
  // The output is checked before the passes, so its refusal is the one reported when both are too
  // large.
  checkSize(manifest.output, maximumSide, "output", refusal);
  for(auto& pass : manifest.passes) checkSize(pass.size, maximumSide, "a pass", refusal);
  if(refusal.size()) {
    // Starts from a fresh manifest so that nothing of the refused one, such as its passes or
    // history, reaches the caller.
    Manifest refused;
    refused.format = GL_RGBA8, refused.filter = GL_LINEAR, refused.wrap = GL_CLAMP_TO_BORDER;
    refused.refusal = refusal;
    return refused;
  }
  return manifest;
}

// Replaces each "#in name" line by a define of that setting. With gamma set to 2.2, "#in gamma //
// strength" becomes "#define gamma 2.2".
auto preprocess(const molv::vector<Setting>& settings, molv::string& source) -> void {
  auto lines = source.split("\n");
  for(auto& line : lines) {
    // Works on a copy, so a line that is not an #in keeps its comment and spacing.
    molv::string copy = line;
    if(auto comment = copy.find("//")) copy = molv::slice(copy, 0, int32_t(*comment));
    copy.strip();
    if(!copy.match("#in ?*")) continue;
    copy.removePrefix("#in ");
    copy.strip();
    // An #in with no matching setting leaves an empty line. The number of lines stays the same, so
    // line numbers in shader compiler messages still fit the source.
    line = "";
    for(auto& setting : settings) {
      if(setting.name == copy) line = molv::string{"#define ", copy, " ", setting.value};
    }
  }
  source = lines.join("\n");
}

}
