/*
 * Finds shaders by name, reads from their source which material properties they use, and splices a
 * variant's defines into that source. mergesMainColor() and propertyIds() both run ScanSources
 * first, which does its work once and keeps the results in mutable members, so later calls only
 * read them.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/reflect/ContentError.h"
#include "engine/render/Material.h"

namespace engine {

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : vertexSource_(std::move(vertexSource)), fragmentSource_(std::move(fragmentSource)) {
    SetName(name);
}

Shader* Shader::Find(std::string_view name) {
    // The vertex file is the asset; its loader reads the fragment stage next to it.
    return Engine::Current().assets().Load<Shader>("shaders/" + std::string(name) + ".vert");
}

namespace {
// The uniforms the renderer sets itself (see the contract in Shader.h); all others are material
// properties.
const std::string_view kRendererUniforms[] = {"uModel",          "uViewProj",    "uNormalMatrix",
                                              "uCameraPosition", "uCameraRight", "uCameraUp",
                                              "uLightDirection", "uLightColor",  "uAmbient",
                                              "uTint",           "uBones"};
}  // namespace

bool Shader::mergesMainColor() const {
    ScanSources();
    return mergesMainColor_;
}

const std::vector<int>& Shader::propertyIds() const {
    ScanSources();
    return propertyIds_;
}

void Shader::ScanSources() const {
    if (scanned_) return;
    scanned_ = true;
    // Captures the name after the type and an optional precision: "uniform mediump vec4 _Color;"
    // gives _Color, and an array's name stops before its bracket. Static, so the pattern is
    // compiled once for all shaders.
    static const std::regex kUniform(R"(\buniform\s+(?:(?:lowp|mediump|highp)\s+)?\w+\s+(\w+))");
    for (const std::string* source : {&vertexSource_, &fragmentSource_}) {
        // A plain text search: the line must be spelled with exactly one space to count.
        if (source->find("#pragma merge_main_color") != std::string::npos) mergesMainColor_ = true;
        for (std::sregex_iterator it(source->begin(), source->end(), kUniform), end; it != end;
             ++it) {
            const std::string name = (*it)[1];
            if (std::find(std::begin(kRendererUniforms), std::end(kRendererUniforms), name) !=
                std::end(kRendererUniforms))
                continue;
            const int id = Material::PropertyToID(name);
            // A uniform declared in both stages is listed once, at its first appearance, vertex
            // stage first.
            if (std::find(propertyIds_.begin(), propertyIds_.end(), id) == propertyIds_.end())
                propertyIds_.push_back(id);
        }
    }
}

// GLSL ES wants #version ahead of everything but comments and blanks, so defines go below it.
// `defines` must end with a newline, since the rest of the source follows it directly.
std::string Shader::WithDefines(const std::string& source, std::string_view defines) {
    if (defines.empty()) return source;
    const size_t version = source.find("#version");
    if (version == std::string::npos) return std::string(defines) + source;
    const size_t eol = source.find('\n', version);
    // The version line ends the source without a newline; one is added so the defines do not run
    // into it.
    if (eol == std::string::npos) return source + "\n" + std::string(defines);
    return source.substr(0, eol + 1) + std::string(defines) + source.substr(eol + 1);
}

}  // namespace engine
