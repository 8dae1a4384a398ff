#version 300 es
// Camera-facing particle quads: each vertex carries its particle's centre (world space) and, in the
// normal channel, its corner offset already scaled by the particle's size.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;

uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vUV;
out vec4 vColor;

void main() {
    vec3 world = aPosition + uCameraRight * aNormal.x + uCameraUp * aNormal.y;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
