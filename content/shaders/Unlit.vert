#version 300 es
// Flat colour, no lighting: UI-like props, debug geometry, and the render smoke test's known
// colours.
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;

uniform mat4 uModel;
uniform mat4 uViewProj;
#ifdef CREWFALL_SKINNED
uniform vec4 uBones[192];
#endif

out vec2 vUV;
out vec4 vColor;

void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = (uModel * p).xyz;
#ifdef CREWFALL_SKINNED
    float total = aWeights.x + aWeights.y + aWeights.z + aWeights.w;
    if (total > 0.001) {
        world = vec3(0.0);
        for (int i = 0; i < 4; ++i) {
            int b = int(aBones[i] + 0.5) * 3;
            world += aWeights[i] * vec3(dot(uBones[b], p), dot(uBones[b + 1], p), dot(uBones[b + 2], p));
        }
        world /= total;
    }
#endif
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
