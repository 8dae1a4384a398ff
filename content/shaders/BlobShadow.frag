#version 300 es
precision mediump float;

// uTint.a is the shadow's strength at its centre; the edge fades smoothly to nothing.
uniform vec4 uTint;

in vec2 vUV;
out vec4 fragColor;

void main() {
    float d = length(vUV - vec2(0.5)) * 2.0;
    float falloff = 1.0 - smoothstep(0.15, 1.0, d);
    fragColor = vec4(uTint.rgb, uTint.a * falloff * falloff);
}
