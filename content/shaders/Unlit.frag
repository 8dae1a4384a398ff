#version 300 es
precision mediump float;
// The colour is _Color times the vertex colour: sub-meshes may be drawn together.
#pragma merge_main_color

uniform vec4 _Color;
uniform sampler2D _MainTex;

in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

void main() { fragColor = _Color * vColor * texture(_MainTex, vUV); }
