#version 300 es
precision mediump float;

// _Shape 0: a soft round spot; 1: a hard square (confetti).
uniform vec4 _Color;
uniform float _Shape;

in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

void main() {
    float d = length(vUV - vec2(0.5)) * 2.0;
    float alpha = _Shape > 0.5 ? 1.0 : 1.0 - smoothstep(0.4, 1.0, d);
    vec4 c = _Color * vColor;
    fragColor = vec4(c.rgb, c.a * alpha);
}
