/*
 * Keeps a shader's two stages as source text, finds shaders by name through the current engine's
 * assets and splices define lines into a source.
 */
#include "engine/render/Shader.h"

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/reflect/ContentError.h"

namespace engine {

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : vertexSource_(std::move(vertexSource)), fragmentSource_(std::move(fragmentSource)) {
    SetName(name);
}

Shader* Shader::Find(std::string_view name) {
    // The vertex file is the asset; its loader reads the fragment stage next to it.
    return Engine::Current().assets().Load<Shader>("shaders/" + std::string(name) + ".vert");
}

std::string Shader::WithDefines(const std::string& source, std::string_view defines) {
    if (defines.empty()) return source;
    const size_t version = source.find("#version");
    if (version == std::string::npos) return std::string(defines) + source;
    // The defines go after the end of the version line, which GLSL wants first. No newline is
    // added behind them, so `defines` must bring its own, as in "#define A\n".
    const size_t eol = source.find('\n', version);
    if (eol == std::string::npos) return source + "\n" + std::string(defines);
    return source.substr(0, eol + 1) + std::string(defines) + source.substr(eol + 1);
}

}  // namespace engine
