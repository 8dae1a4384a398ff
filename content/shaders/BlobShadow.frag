#version 300 es
precision mediump float;

// uTint is the shadows' colour; each blob's strength at its centre is its vertices' alpha, and the
// edge fades smoothly to nothing.
uniform vec4 uTint;

in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

void main() {
    float d = length(vUV - vec2(0.5)) * 2.0;
    float falloff = 1.0 - smoothstep(0.15, 1.0, d);
    fragColor = vec4(uTint.rgb, uTint.a * vColor.a * falloff * falloff);
}
