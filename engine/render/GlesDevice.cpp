/*
 * Turns meshes, textures and materials into OpenGL ES objects on first use and draws with them. A
 * derived device makes its context current and calls InitGl once; each frame then goes through
 * BeginFrame, one BeginView per camera and the Draw calls, which use the view stored by the last
 * BeginView. Draw brings the mesh's buffers up to date, picks or links the program for the
 * material's shader, sets blending and culling, fills the uniforms and issues the indexed draw.
 * The caches are keyed by object address, and version numbers decide when a mesh or texture is
 * sent to the GPU again. ReleaseGl must run while the context is still current.
 */
#include "engine/render/GlesDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/reflect/ContentError.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

// Must equal the sum of the attribute sizes in Upload (3 + 3 + 2 + 4 + 4 + 4 = 20), which also
// sets the vertex stride: 20 floats, 80 bytes.
constexpr int kFloatsPerVertex = 20;  // position 3, normal 3, uv 2, colour 4, bones 4, weights 4
// Counted in frames, not seconds: at 60 frames a second, 300 frames are five seconds.
constexpr int kSweepEveryFrames = 300;

// Drawn when a material's shader is missing or broken: impossible to overlook, never a crash.
const char* kErrorVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProj;
#ifdef CREWFALL_SKINNED
uniform vec4 uBones[192];
#endif
void main() {
    vec4 p = vec4(aPosition, 1.0);
#ifdef CREWFALL_SKINNED
    if (aWeights.x + aWeights.y + aWeights.z + aWeights.w > 0.001) {
        int b = int(aBones.x) * 3;
        p = vec4(dot(uBones[b], p), dot(uBones[b + 1], p), dot(uBones[b + 2], p), 1.0);
        gl_Position = uViewProj * p;
        return;
    }
#endif
    gl_Position = uViewProj * uModel * p;
}
)";
// Plain magenta with no inputs, so it links with either variant of the vertex stage above and
// needs nothing from the material.
const char* kErrorFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Returns the shader's name, or 0 with the driver's message in `log`; GL does not use 0 as a
// shader name, so callers can test it as a failure.
unsigned Compile(GLenum stage, const std::string& source, std::string& log) {
    const unsigned s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof buffer, &n, buffer);
        // `n` leaves out the terminating zero, and a message longer than the buffer is cut at 2047
        // characters.
        log.assign(buffer, size_t(n));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Makes no GL calls, since the context may already be gone by the time the base destructor runs:
// the derived destructor has to call ReleaseGl first.
GlesDevice::~GlesDevice() = default;

// Needs a current context; glGetString can return null, and building a std::string from null would
// be undefined, hence the "?" fallbacks.
std::string GlesDevice::description() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

// Sets the state that later calls rely on and do not set again: winding, depth test and pixel row
// packing. Blending, culling and the depth mask are left to ApplyState and BeginView.
void GlesDevice::InitGl() {
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps. This texture has a single level, so without
    // this it would be incomplete and sample as black instead of white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The engine's front faces wind clockwise; the view's z flip keeps that on screen.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes too, so geometry drawn again at exactly the same depth still shows; with
    // the default GL_LESS it would be rejected.
    glDepthFunc(GL_LEQUAL);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glReady_ = true;
}

// The ready flag makes this a no-op before InitGl and on a second call, so a derived destructor
// can call it even when its setup failed half way.
void GlesDevice::ReleaseGl() {
    if (!glReady_) return;
    for (auto& [_, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    for (auto& [_, t] : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
    // Entries can be null: ProgramFor creates the slot before linking and leaves it empty when the
    // link fails.
    for (auto& [_, p] : programs_)
        if (p) glDeleteProgram(p->id);
    programs_.clear();
    for (auto& [_, p] : errorPrograms_)
        if (p) glDeleteProgram(p->id);
    errorPrograms_.clear();
    glDeleteTextures(1, &whiteTexture_);
    glReady_ = false;
}

// The target is bound anew every frame, so drawing does not depend on what was bound since the
// last one. The counter is raised before the test, so the first sweep comes on frame 300, not on
// the first frame.
void GlesDevice::BeginFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
    if (++frame_ % kSweepEveryFrames == 0) SweepDeadEntries();
}

// An entry is dead when its Ref no longer yields the address it is filed under. The key is only
// compared, never dereferenced, because the object behind it may be gone.
void GlesDevice::SweepDeadEntries() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.get() != it->first) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry, so the loop advances only in the other branch;
            // advancing here as well would skip an entry.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.texture.get() != it->first) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Starts one camera's rectangle of the frame. The view is copied because every Draw until the next
// BeginView reads its matrices, camera vectors and light from here.
void GlesDevice::BeginView(const ViewSetup& view) {
    view_ = view;
    blendState_ = cullState_ = -1;  // the clear below touches the depth mask
    glViewport(view.x, view.y, view.width, view.height);
    // glClear ignores the viewport but obeys the scissor: without it, a view covering part of the
    // frame would wipe the views drawn beside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    GLbitfield mask = 0;
    if (view.clearColor) {
        glClearColor(view.color.r, view.color.g, view.color.b, view.color.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) {
        // The depth mask also governs clearing. A preceding transparent draw leaves it off, and
        // the depth clear would then do nothing.
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask) glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}

// Returns the mesh's GPU copy, rebuilt only when its version differs from the stored one. The
// pointer goes into an unordered_map, whose entries stay put when others are added, so it holds
// until the entry is erased by a sweep or ReleaseGl.
GlesDevice::GpuMesh* GlesDevice::Upload(const Mesh& mesh) {
    auto [it, added] = meshes_.try_emplace(&mesh);
    GpuMesh& g = it->second;
    if (!added && g.mesh.get() != &mesh) g.version = 0;  // a new mesh at a freed one's address
    if (added) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The vertex array records the index buffer binding, so this must come after
        // glBindVertexArray; Draw then needs to bind the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        // Indexed by attribute location, in the order of the names bound in Link. Offsets add up
        // in floats and become bytes below: normals start at byte 12, uv at 24, colour at 32,
        // bones at 48, weights at 64.
        const int sizes[6] = {3, 3, 2, 4, 4, 4};
        size_t offset = 0;
        for (int a = 0; a < 6; ++a) {
            glEnableVertexAttribArray(GLuint(a));
            glVertexAttribPointer(GLuint(a), sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += size_t(sizes[a]);
        }
        glBindVertexArray(0);
    }
    // Set on every call, so that an entry reused for a new mesh at an old address tracks the new
    // one and is not swept. The cast is there because Ref holds a non-const pointer; nothing is
    // modified here.
    g.mesh = const_cast<Mesh*>(&mesh);
    if (g.version == mesh.version()) return &g;
    g.version = mesh.version();

    // Interleave, filling absent channels with neutral values (up normal, white, no weights).
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    const auto& bw = mesh.boneWeights();
    const size_t n = pos.size();
    // The staging vectors are members, so their memory is kept from one upload to the next.
    vertexStaging_.resize(n * kFloatsPerVertex);
    float* v = vertexStaging_.data();
    for (size_t i = 0; i < n; ++i, v += kFloatsPerVertex) {
        v[0] = pos[i].x, v[1] = pos[i].y, v[2] = pos[i].z;
        if (i < nrm.size())
            v[3] = nrm[i].x, v[4] = nrm[i].y, v[5] = nrm[i].z;
        else
            v[3] = 0, v[4] = 1, v[5] = 0;
        if (i < uv.size())
            v[6] = uv[i].x, v[7] = uv[i].y;
        else
            v[6] = 0, v[7] = 0;
        if (i < col.size())
            v[8] = col[i].r, v[9] = col[i].g, v[10] = col[i].b, v[11] = col[i].a;
        else
            v[8] = v[9] = v[10] = v[11] = 1;
        for (int k = 0; k < 4; ++k) {
            v[12 + k] = i < bw.size() ? float(bw[i].boneIndex[size_t(k)]) : 0.0f;
            v[16 + k] = i < bw.size() ? bw[i].weight[size_t(k)] : 0.0f;
        }
    }
    // The submeshes share one index buffer, laid end to end: with 36 and 12 indices they are
    // recorded as {0, 36} and {36, 12}.
    indexStaging_.clear();
    g.subMeshes.resize(size_t(mesh.subMeshCount()));
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tri = mesh.GetTriangles(s);
        g.subMeshes[size_t(s)] = {std::uint32_t(indexStaging_.size()), std::uint32_t(tri.size())};
        indexStaging_.insert(indexStaging_.end(), tri.begin(), tri.end());
    }

    const bool dynamic = mesh.isDynamic();
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // Sends one buffer's data. Static meshes get storage of exactly the right size at every
    // change; dynamic ones get half as much again, so 8000 bytes reserve 12000 and later uploads
    // up to 12000 reuse that size. An empty upload keeps the old storage, and Draw skips submeshes
    // without indices.
    auto fill = [&](GLenum target, unsigned buffer, size_t& capacity, const void* data,
                    size_t bytes) {
        glBindBuffer(target, buffer);
        if (bytes == 0) return;
        if (bytes > capacity || !dynamic) {
            capacity = dynamic ? bytes + bytes / 2 : bytes;
            glBufferData(target, GLsizeiptr(capacity), dynamic ? nullptr : data, usage);
            ++bufferAllocations_;
            // Static data went in with glBufferData; a dynamic buffer was only reserved and still
            // needs the copy below.
            if (!dynamic) return;
        } else {
            // Orphaning keeps the storage size and spares the driver a stall on the last frame's
            // draw.
            glBufferData(target, GLsizeiptr(capacity), nullptr, usage);
        }
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
        ++bufferUpdates_;
    };
    // Must be bound before the index buffer is filled: binding GL_ELEMENT_ARRAY_BUFFER changes
    // whichever vertex array is current.
    glBindVertexArray(g.vao);
    fill(GL_ARRAY_BUFFER, g.vbo, g.vboBytes, vertexStaging_.data(),
         vertexStaging_.size() * sizeof(float));
    fill(GL_ELEMENT_ARRAY_BUFFER, g.ibo, g.iboBytes, indexStaging_.data(),
         indexStaging_.size() * sizeof(std::uint32_t));
    glBindVertexArray(0);
    return &g;
}

// Returns the GL name to bind, uploading first when the texture is new or its version changed. A
// missing or empty texture gives the white one, which leaves a shader's multiplied colour
// unchanged. An upload changes the binding of the active texture unit.
unsigned GlesDevice::TextureFor(const Texture2D* texture) {
    if (!texture || texture->width() < 1) return whiteTexture_;
    auto [it, added] = textures_.try_emplace(texture);
    GpuTexture& g = it->second;
    if (added) glGenTextures(1, &g.id);
    if (g.texture.get() != texture) g.version = 0;
    g.texture = const_cast<Texture2D*>(texture);
    // Filter and wrap modes are applied only inside this block, so they take effect together with
    // a new version of the texture.
    if (g.version != texture->version()) {
        g.version = texture->version();
        glBindTexture(GL_TEXTURE_2D, g.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels().data());
        const bool linear = texture->filterMode == FilterMode::Bilinear;
        // The minifying filter chosen next reads mipmaps, so the whole chain must exist for the
        // texture to be complete.
        if (linear) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        const GLint wrap =
            texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return g.id;
}

// Compiles both stages, links them and looks up the uniforms. Returns null after logging on
// failure; on success the caller owns the result and must put it in a unique_ptr.
GlesDevice::Program* GlesDevice::Link(const std::string& label, const std::string& vs,
                                      const std::string& fs) {
    std::string log;
    const unsigned v = Compile(GL_VERTEX_SHADER, vs, log);
    if (!v) {
        Log::Error("shader {}: vertex stage does not compile:\n{}", label, log);
        return nullptr;
    }
    const unsigned f = Compile(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        glDeleteShader(v);
        Log::Error("shader {}: fragment stage does not compile:\n{}", label, log);
        return nullptr;
    }
    const unsigned id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    const char* attributes[6] = {"aPosition", "aNormal", "aUV", "aColor", "aBones", "aWeights"};
    // Locations take effect at link time, so they must be bound before glLinkProgram. They match
    // the attribute numbers set in Upload, which lets any mesh be drawn with any program.
    for (GLuint a = 0; a < 6; ++a) glBindAttribLocation(id, a, attributes[a]);
    glLinkProgram(id);
    // The shaders are only marked for deletion here: GL keeps them while they are attached and
    // frees them with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048];
        GLsizei n = 0;
        glGetProgramInfoLog(id, sizeof buffer, &n, buffer);
        Log::Error("shader {}: does not link:\n{}", label, std::string(buffer, size_t(n)));
        glDeleteProgram(id);
        return nullptr;
    }
    auto p = std::make_unique<Program>();
    p->id = id;
    // glUniform1i below writes to the current program, so this one has to be in use before the
    // sampler units are assigned.
    glUseProgram(id);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, GLuint(i), sizeof name, &len, &size, &type, name);
        std::string n(name, size_t(len));
        // GL reports an array under its first element: "uBones[0]" becomes "uBones", so that it
        // matches the names below and the material's property names.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        const int loc = glGetUniformLocation(id, n.c_str());
        if (n == "uModel")
            p->model = loc;
        else if (n == "uViewProj")
            p->viewProj = loc;
        else if (n == "uNormalMatrix")
            p->normalMatrix = loc;
        else if (n == "uCameraPosition")
            p->cameraPosition = loc;
        else if (n == "uCameraRight")
            p->cameraRight = loc;
        else if (n == "uCameraUp")
            p->cameraUp = loc;
        else if (n == "uLightDirection")
            p->lightDirection = loc;
        else if (n == "uLightColor")
            p->lightColor = loc;
        else if (n == "uAmbient")
            p->ambient = loc;
        else if (n == "uTint")
            p->tint = loc;
        else if (n == "uBones") {
            p->bones = loc;
            // Each bone takes three vec4 rows, so an array of 192 vectors holds 64 bones.
            p->boneCapacity = size / 3;
        } else {
            // Anything that is not a built-in name is taken as a material property and matched by
            // name through its id; Draw looks up the value for each material.
            Uniform u;
            u.location = loc;
            u.type = type;
            u.size = size;
            u.propertyId = Material::PropertyToID(n);
            if (type == GL_SAMPLER_2D) {
                // Units are handed out 0, 1, 2 in the order the samplers are listed. The
                // assignment is stored in the program, so Draw only has to bind textures to the
                // units.
                u.unit = nextUnit++;
                glUniform1i(loc, u.unit);
            }
            p->properties.push_back(u);
        }
    }
    return p.release();
}

// Fills a vec4 array from a plain list of floats. Five values for an array of four vectors give (5
// + 3) / 4 = 2 vectors: 8 floats, of which 5 are copied and 3 are zero. Values beyond the array's
// size are dropped.
void GlesDevice::UploadPackedArray(const Uniform& u, std::span<const float> values) {
    // Four floats per vector, the tail padded with zeros, so that a shader reads entry i as
    // component i % 4 of vector i / 4.
    const int vectors = std::min(u.size, int((values.size() + 3) / 4));
    if (vectors <= 0) return;
    const size_t floats = size_t(vectors) * 4;
    // Only ever grows, so it may hold leftovers from a larger array; the fill below clears the
    // part of them that would be sent.
    if (packed_.size() < floats) packed_.resize(floats);
    const size_t copied = std::min(floats, values.size());
    std::copy_n(values.data(), copied, packed_.data());
    std::fill(packed_.begin() + std::ptrdiff_t(copied), packed_.begin() + std::ptrdiff_t(floats),
              0.0f);
    glUniform4fv(u.location, vectors, packed_.data());
}

// Linked on first use, one program per variant, and kept until ReleaseGl.
GlesDevice::Program* GlesDevice::ErrorProgram(bool skinned) {
    auto& slot = errorPrograms_[skinned ? "skinned" : "plain"];
    if (!slot) {
        const std::string defines = skinned ? "#define CREWFALL_SKINNED\n" : "";
        slot.reset(
            Link("(error stand-in)", Shader::WithDefines(kErrorVertex, defines), kErrorFragment));
    }
    return slot.get();
}

GlesDevice::Program* GlesDevice::ProgramFor(const Material& material, bool skinned) {
    Shader* shader = nullptr;
    try {
        shader = material.shader();
    } catch (const ContentError& e) {
        const std::string key = "shader:" + material.shaderName();
        // This runs for every draw, so the message is logged once per shader name; other materials
        // naming the same shader stay quiet too.
        if (std::find(reportedFailures_.begin(), reportedFailures_.end(), key) ==
            reportedFailures_.end()) {
            reportedFailures_.push_back(key);
            Log::Error("material {}: {}", material.name(), e.what());
        }
        return ErrorProgram(skinned);
    }
    auto& slot = programs_[{shader, skinned}];
    if (!slot && failedPrograms_.count({shader, skinned})) return ErrorProgram(skinned);
    if (!slot) {
        const std::string defines = skinned ? "#define CREWFALL_SKINNED\n" : "";
        Program* p = Link(shader->name() + (skinned ? " (skinned)" : ""),
                          Shader::WithDefines(shader->vertexSource(), defines),
                          Shader::WithDefines(shader->fragmentSource(), defines));
        if (!p) {
            // Remembered, so the error is logged once and not recompiled every draw.
            failedPrograms_.insert({shader, skinned});
            return ErrorProgram(skinned);
        }
        slot.reset(p);
    }
    return slot.get();
}

// Compares with the state set last and calls GL only on a change. BeginView resets both cached
// values to -1, which no real state uses, so the first draw of a view sets everything.
void GlesDevice::ApplyState(const Material& material, bool transparent) {
    const int blend = transparent ? 1 : 0;
    if (blend != blendState_) {
        blendState_ = blend;
        if (transparent) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target stays opaque: alpha 0.5 over 1 gives
            // 0.5 + 0.5 * 1 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces are still tested against depth but do not write it, so they do
            // not hide other transparent ones drawn after them.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }
    const int cull = int(material.cull);
    if (cull != cullState_) {
        cullState_ = cull;
        if (material.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(material.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
}

// Draws one submesh. A call without mesh or material, with a submesh out of range or without
// triangles is ignored.
void GlesDevice::Draw(const DrawCall& call) {
    if (!call.mesh || !call.material) return;
    // Must come before the range check: the submesh table is filled by the upload.
    GpuMesh* g = Upload(*call.mesh);
    if (call.subMesh < 0 || size_t(call.subMesh) >= g->subMeshes.size()) return;
    const auto [first, count] = g->subMeshes[size_t(call.subMesh)];
    if (count == 0) return;
    const bool skinned = call.bones && call.boneCount > 0;
    Program* p = ProgramFor(*call.material, skinned);
    if (!p) return;
    glUseProgram(p->id);
    ApplyState(*call.material, call.transparent);

    const ViewSetup& v = view_;
    // A location of -1 means that the program does not use the uniform; the checks save the call
    // and, for the normal matrix, an inversion.
    if (p->model >= 0) glUniformMatrix4fv(p->model, 1, GL_FALSE, call.model.m);
    if (p->viewProj >= 0) glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, v.viewProjection.m);
    if (p->normalMatrix >= 0) {
        // Normals need the inverse transpose to stay perpendicular under uneven scaling: a scale
        // of (2, 1, 1) becomes (0.5, 1, 1). The nine values are the upper left 3x3, taken column
        // by column, so the fourth entry of each column is skipped.
        const Matrix4x4 n = call.model.inverse().transpose();
        const float m3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5],
                             n.m[6], n.m[8], n.m[9], n.m[10]};
        glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, m3);
    }
    if (p->cameraPosition >= 0)
        glUniform3f(p->cameraPosition, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
    if (p->cameraRight >= 0)
        glUniform3f(p->cameraRight, v.cameraRight.x, v.cameraRight.y, v.cameraRight.z);
    if (p->cameraUp >= 0) glUniform3f(p->cameraUp, v.cameraUp.x, v.cameraUp.y, v.cameraUp.z);
    if (p->lightDirection >= 0)
        glUniform3f(p->lightDirection, v.lightDirection.x, v.lightDirection.y, v.lightDirection.z);
    if (p->lightColor >= 0)
        glUniform3f(p->lightColor, v.lightColor.r, v.lightColor.g, v.lightColor.b);
    if (p->ambient >= 0) glUniform3f(p->ambient, v.ambient.r, v.ambient.g, v.ambient.b);
    if (p->tint >= 0) glUniform4f(p->tint, call.tint.r, call.tint.g, call.tint.b, call.tint.a);
    if (skinned && p->bones >= 0) {
        // Bones beyond the shader's array are left out rather than written past its end.
        const int n = std::min(call.boneCount, p->boneCapacity);
        boneRows_.resize(size_t(n) * 12);
        // The first three rows of each matrix, four floats each; the shader takes the dot product
        // of each row with the position. Row 2, column 3 of bone 1 lands at 12 + 8 + 3 = 23. The
        // bottom row is not sent, as the shader sets w to 1 itself.
        for (int b = 0; b < n; ++b) {
            const Matrix4x4& m = call.bones[b];
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) boneRows_[size_t(b * 12 + r * 4 + c)] = m(r, c);
        }
        glUniform4fv(p->bones, n * 3, boneRows_.data());
    }

    // Material properties; ones the material lacks get neutral values, since programs are shared
    // between materials and would otherwise keep the previous material's.
    for (const Uniform& u : p->properties) {
        const Material::Property* prop = call.material->Find(u.propertyId);
        switch (u.type) {
            case GL_FLOAT_VEC4:
                // An array, or a single vector fed by a float array, goes through the packing;
                // otherwise it is a colour, with white when the property is missing or of another
                // kind.
                if (u.size > 1 || (prop && prop->kind == Material::PropertyKind::FloatArray)) {
                    UploadPackedArray(u, call.material->GetFloatArray(u.propertyId));
                } else {
                    const Color c = prop && prop->kind == Material::PropertyKind::Color
                                        ? prop->color
                                        : Color::white();
                    glUniform4f(u.location, c.r, c.g, c.b, c.a);
                }
                break;
            case GL_FLOAT:
                if (u.size > 1 || (prop && prop->kind == Material::PropertyKind::FloatArray)) {
                    const auto values = call.material->GetFloatArray(u.propertyId);
                    const int n = std::min(u.size, int(values.size()));
                    if (n > 0) glUniform1fv(u.location, n, values.data());
                } else {
                    glUniform1f(u.location, call.material->GetFloat(u.propertyId));
                }
                break;
            case GL_INT:
            case GL_BOOL:
                glUniform1i(u.location, call.material->GetInt(u.propertyId));
                break;
            case GL_SAMPLER_2D:
                // The unit must be selected first: TextureFor may bind a texture to upload it, and
                // that then disturbs only the unit being set.
                glActiveTexture(GL_TEXTURE0 + GLenum(u.unit));
                glBindTexture(GL_TEXTURE_2D, TextureFor(call.material->GetTexture(u.propertyId)));
                break;
            default:
                break;
        }
    }
    glBindVertexArray(g->vao);
    // With an index buffer bound, the last argument is a byte offset into it, not an address:
    // first index 36 is byte 144.
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t(first) * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

// Copies the frame as RGBA rows, top row first. On failure it sets `why` and leaves `out` as it
// was, because `out` is written only after the read has succeeded.
bool GlesDevice::ReadPixels(PixelImage& out, std::string& why) {
    const int w = width(), h = height();
    if (w < 1 || h < 1) {
        why = "the frame is empty";
        return false;
    }
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
    // The cast comes first so that the product is worked out in size_t and a large frame cannot
    // overflow int.
    std::vector<std::uint8_t> bottomUp(size_t(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) {
        why = "glReadPixels failed";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(bottomUp.size());
    const size_t row = size_t(w) * 4;
    // GL's first row is the bottom one; image files start at the top.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.rgba[size_t(y) * row], &bottomUp[size_t(h - 1 - y) * row], row);
    return true;
}

}  // namespace engine
