#version 300 es
// The performance overlay's graphs are UI images: the vertex stage is the UI's (canvas-space
// triangles placed by uModel), handing the image's texture coordinates to the fragment stage, which
// draws the whole graph from them.
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProj;

out vec2 vUV;
out vec4 vColor;

void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
