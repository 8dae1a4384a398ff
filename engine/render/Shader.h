#pragma once
// Shader: a GLSL ES 3.0 program kept as source — a vertex and a fragment stage read from
// content/shaders/<Name>.vert and <Name>.frag. The GPU back end compiles it on first use, once per
// variant (skinned or not), inserting "#define CREWFALL_SKINNED" right after the #version line.
//
// Contract between the renderer and every shader (uniforms a shader may declare; the renderer sets
// the ones it finds):
//   mat4 uModel, uViewProj;  mat3 uNormalMatrix;  vec3 uCameraPosition, uCameraRight, uCameraUp;
//   vec3 uLightDirection (the way the light travels, world space), uLightColor, uAmbient;
//   vec4 uTint (per draw: blob shadow strength, particle-free tints);  vec4 uBones[192] (skinned
//   variant: three rows of each bone's skin matrix, up to 64 bones — rows rather than mat4 keep the
//   array inside the 256 vertex uniform vectors that every GLES 3.0 device must offer).
// Attributes: 0 position, 1 normal, 2 uv, 3 colour, 4 bone indices (as floats), 5 bone weights.
// Every other uniform is a material property of the same name (colour -> vec4, float, int, float
// array, sampler2D -> texture).
//
// A shader whose colour is _Color times the vertex colour (times the rest) says so with the line
//   #pragma merge_main_color
// (GLSL ignores pragmas it does not know). The renderer may then draw a mesh whose sub-meshes'
// materials differ only in _Color as one mesh with those colours folded into its vertices.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class Shader : public Asset {
    ENGINE_TYPE(Shader, Asset)
public:
    Shader() = default;
    Shader(std::string name, std::string vertexSource, std::string fragmentSource);

    /// The shader named `name` from content/shaders/ (loaded once per engine). Throws ContentError
    /// naming the missing file when either stage is absent.
    static Shader* Find(std::string_view name);

    const std::string& vertexSource() const { return vertexSource_; }
    const std::string& fragmentSource() const { return fragmentSource_; }

    /// True when either stage carries "#pragma merge_main_color" (see above).
    bool mergesMainColor() const;
    /// The material properties the stages read: every uniform but the renderer's own (u*), as
    /// property ids, found once from the sources' declarations.
    const std::vector<int>& propertyIds() const;

    /// `source` with `defines` inserted after its "#version" line (or at the top when it has none).
    static std::string WithDefines(const std::string& source, std::string_view defines);

private:
    std::string vertexSource_;
    std::string fragmentSource_;
    void ScanSources() const;
    mutable bool scanned_ = false;
    mutable bool mergesMainColor_ = false;
    mutable std::vector<int> propertyIds_;
};

}  // namespace engine
