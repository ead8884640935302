#pragma once

// A shader folder's "manifest.qel" read into plain records, and the "#in"
// lines of its sources rewritten. Manifests are outside input: what they ask
// for is bounded, and a shader that asks for more is refused as a whole.

#include <cstdint>

#include <molv/markup.hpp>
#include <molv/set.hpp>
#include <molv/string.hpp>
#include <molv/vector.hpp>

namespace kestrin::gl {

struct Setting {
  molv::string name;
  molv::string value;
  auto operator==(const Setting& other) const -> bool { return name == other.name; }
  auto operator<(const Setting& other) const -> bool { return name < other.name; }
};

struct Size {
  uint32_t absoluteWidth = 0, absoluteHeight = 0;
  double relativeWidth = 0, relativeHeight = 0;
};

struct PixmapEntry {
  molv::string path;
  uint32_t format = 0, filter = 0, wrap = 0;
};

struct PassEntry {
  uint32_t filter = 0, wrap = 0, modulo = 300, format = 0;
  Size size;
  molv::string vertex, geometry, fragment;  // paths of existing files, or empty
  molv::vector<PixmapEntry> pixmaps;
};

struct Manifest {
  // Earlier frames a shader may keep: each is a texture and a texture unit.
  static constexpr uint32_t MaximumHistory = 8;

  uint32_t history = 0;
  uint32_t format = 0, filter = 0, wrap = 0;
  Size output;
  molv::vector<PassEntry> passes;
  molv::vector<Setting> settings;  // in name order, later values replacing earlier
  molv::string refusal;            // why the shader was refused; empty when taken

  // Reads folder + "manifest.qel" (folder ends with a separator). A missing
  // or broken manifest gives no passes; so does a refused one.
  static auto read(const molv::string& folder, uint32_t maximumSide) -> Manifest;
  static auto parse(const molv::Markup::Node& document, const molv::string& folder, uint32_t maximumSide) -> Manifest;
};

// Manifest values.
auto naturalValue(const molv::string& text) -> uint32_t;
auto signedValue(const molv::string& text) -> uint32_t;
auto percentage(const molv::string& text, double& factor) -> bool;
auto setSize(const molv::string& text, uint32_t& absolute, double& relative) -> void;

// Each "#in name" line becomes "#define name value", or empty without such a setting.
auto preprocess(const molv::vector<Setting>& settings, molv::string& source) -> void;

}
