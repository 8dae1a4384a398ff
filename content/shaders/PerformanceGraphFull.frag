#version 300 es
// The performance overlay's graph, full variant: up to 512 values drawn as bars across the image,
// oldest or lowest first, each 0..1 of the image's height.
//   - A bar takes the colour of its band: at or above _GoodThreshold the good colour, at or above
//     _CautionThreshold the caution colour, else the critical colour (graphs with one colour put it
//     in all three slots and thresholds 0). Its top two pixels are brighter, which outlines a peak
//     graph drawn in a faint image colour.
//   - A value below 0 is a gap (the audio graph's bar groups).
//   - Average above 0 draws a white line; thresholds inside the graph draw faint lines in their
//     colours, so the bands show even where no bar reaches them.
//   - Bars wider than four pixels are separated by a one-pixel gap; a bar at 0 is a one-pixel
//     floor.
// The values arrive packed four to a vector: 512 floats take 128 of the 224 fragment uniform
// vectors every OpenGL ES 3.0 device offers.
precision highp float;

uniform vec4 GraphValues[128];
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

const int kCapacity = 512;

float ValueAt(int i) {
    return GraphValues[i >> 2][i & 3];
}

vec4 BandColour(float v) {
    if (v >= _GoodThreshold) return _GoodColor;
    if (v >= _CautionThreshold) return _CautionColor;
    return _CriticalColor;
}

void main() {
    int n = min(GraphValues_Length, kCapacity);
    if (n <= 0) discard;
    float x = vUV.x * float(n);
    int i = clamp(int(x), 0, n - 1);
    float v = ValueAt(i);
    float y = vUV.y;
    float pixelY = max(fwidth(vUV.y), 1e-5);
    float barsPerPixel = fwidth(x);

    vec4 colour = vec4(0.0);
    // A bar at 0 still shows as a one-pixel floor, so an empty or silent graph reads as a graph.
    if (v >= 0.0 && y <= max(v, pixelY)) {
        vec4 band = BandColour(v);
        // Darker toward the foot of the bar, a bright cap on top.
        float shade = mix(0.7, 1.0, clamp(y / max(v, 1e-4), 0.0, 1.0));
        colour = vec4(band.rgb * shade, band.a);
        if (y > v - 2.0 * pixelY) colour.rgb = min(band.rgb * 1.25 + 0.12, vec3(1.0));
        if (barsPerPixel < 0.25 && fract(x) > 1.0 - barsPerPixel) colour.a = 0.0;
    }
    if (_CautionThreshold > 0.0 && _CautionThreshold < 1.0 && abs(y - _CautionThreshold) < 0.5 * pixelY)
        colour = mix(colour, vec4(_CautionColor.rgb, 1.0), 0.5);
    if (_GoodThreshold > 0.0 && _GoodThreshold < 1.0 && abs(y - _GoodThreshold) < 0.5 * pixelY)
        colour = mix(colour, vec4(_GoodColor.rgb, 1.0), 0.5);
    if (Average > 0.0 && abs(y - Average) < pixelY) colour = vec4(1.0, 1.0, 1.0, 0.9);

    colour *= vColor;
    if (colour.a <= 0.0) discard;
    fragColor = colour;
}
