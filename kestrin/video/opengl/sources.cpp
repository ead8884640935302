/*
 * Holds the GLSL text of the output stage and of pass stages for which the manifest names no file.
 * Both vertex shaders hand texCoord over in the Vertex block that the fragment shader reads, so
 * the block must stay alike in all three.
 */
#include <kestrin/video/opengl/opengl.hpp>

namespace kestrin {

// A 512-wide target in a 1024-wide output gives scale 0.5, so the quad covers the middle 512
// pixels.
const molv::string defaultOutputVertexSource = R"(#version 150

uniform vec4 targetSize;
uniform vec4 outputSize;

in vec2 texCoord;

out Vertex {
  vec2 texCoord;
} vertexOut;

void main() {
  // The target-sized image centred in the output and turned upright: row 0 of
  // the picture is its top line, OpenGL's origin the bottom-left corner.
  vec2 scale = targetSize.xy / outputSize.xy;
  float x = (gl_VertexID == 0 || gl_VertexID == 2) ? -scale.x : scale.x;
  float y = (gl_VertexID == 0 || gl_VertexID == 1) ? scale.y : -scale.y;
  // An odd difference of sizes moves the image half a pixel onto pixel edges.
  vec2 align = fract((outputSize.xy + targetSize.xy) / 2.0) * 2.0;
  gl_Position = vec4(x - align.x / outputSize.x, y - align.y / outputSize.y, 0.0, 1.0);
  vertexOut.texCoord = texCoord;
}
)";

const molv::string defaultPassVertexSource = R"(#version 150

in vec4 position;
in vec2 texCoord;

out Vertex {
  vec2 texCoord;
} vertexOut;

void main() {
  gl_Position = position;
  vertexOut.texCoord = texCoord;
}
)";

const molv::string defaultFragmentSource = R"(#version 150

uniform sampler2D source[];

in Vertex {
  vec2 texCoord;
};

out vec4 fragColor;

void main() {
  fragColor = texture(source[0], texCoord);
}
)";

}
