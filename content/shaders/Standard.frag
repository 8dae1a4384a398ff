#version 300 es
precision mediump float;
// The colour is _Color times the vertex colour: sub-meshes may be drawn together.
#pragma merge_main_color

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;

in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;

void main() {
    vec4 albedo = _Color * vColor * texture(_MainTex, vUV);
    vec3 n = normalize(vNormal);
    // Wrapped diffuse: faces turned away still get a little of the light, as on a cartoon rig.
    float diffuse = max(0.0, (dot(n, -uLightDirection) + 0.25) / 1.25);
    vec3 lit = albedo.rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(lit, albedo.a);
}
