#version 300 es
// The performance overlay's graph, light variant: the full graph's contract and look in its
// simplest form — up to 128 values as flat bars in their band colours, gaps for values below 0, the
// average line — for devices where the overlay itself must cost as little as possible. 128 floats
// take 32 uniform vectors.
precision mediump float;

uniform vec4 GraphValues[32];
uniform int GraphValues_Length;
uniform float Average;
uniform float _GoodThreshold;
uniform float _CautionThreshold;
uniform vec4 _GoodColor;
uniform vec4 _CautionColor;
uniform vec4 _CriticalColor;

in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

const int kCapacity = 128;

void main() {
    int n = min(GraphValues_Length, kCapacity);
    if (n <= 0) discard;
    int i = clamp(int(vUV.x * float(n)), 0, n - 1);
    float v = GraphValues[i >> 2][i & 3];
    float y = vUV.y;
    vec4 colour = vec4(0.0);
    if (v >= 0.0 && y <= max(v, fwidth(y)))
        colour = v >= _GoodThreshold ? _GoodColor
                                     : (v >= _CautionThreshold ? _CautionColor : _CriticalColor);
    if (Average > 0.0 && abs(y - Average) < fwidth(y)) colour = vec4(1.0, 1.0, 1.0, 0.9);
    colour *= vColor;
    if (colour.a <= 0.0) discard;
    fragColor = colour;
}
