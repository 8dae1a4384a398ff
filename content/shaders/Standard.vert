#version 300 es
// Lit surface: one directional light (wrapped diffuse, so the dark side keeps some shape) plus
// ambient; vertex colours multiply the material colour. The skinned variant blends up to four bones.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
#ifdef CREWFALL_SKINNED
uniform vec4 uBones[192];
#endif

out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;

#ifdef CREWFALL_SKINNED
vec3 SkinPoint(int b, vec4 p) {
    return vec3(dot(uBones[b * 3], p), dot(uBones[b * 3 + 1], p), dot(uBones[b * 3 + 2], p));
}
vec3 SkinVector(int b, vec3 v) {
    return vec3(dot(uBones[b * 3].xyz, v), dot(uBones[b * 3 + 1].xyz, v), dot(uBones[b * 3 + 2].xyz, v));
}
#endif

void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world;
    vec3 normal;
#ifdef CREWFALL_SKINNED
    float total = aWeights.x + aWeights.y + aWeights.z + aWeights.w;
    if (total > 0.001) {
        world = vec3(0.0);
        normal = vec3(0.0);
        for (int i = 0; i < 4; ++i) {
            float w = aWeights[i];
            if (w <= 0.0) continue;
            int b = int(aBones[i] + 0.5);
            world += w * SkinPoint(b, p);
            normal += w * SkinVector(b, aNormal);
        }
        world /= total;
    } else {
        world = (uModel * p).xyz;
        normal = uNormalMatrix * aNormal;
    }
#else
    world = (uModel * p).xyz;
    normal = uNormalMatrix * aNormal;
#endif
    vWorld = world;
    vNormal = normal;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
