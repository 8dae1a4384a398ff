#version 300 es
precision mediump float;

// A material colour multiplies everything the material draws (white when the material has none).
uniform vec4 _Color;
uniform sampler2D _MainTex;

in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

void main() { fragColor = texture(_MainTex, vUV) * vColor * _Color; }
