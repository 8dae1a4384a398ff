/*
 * Collects facts about the device and its graphics into one record. Read fills the system facts
 * first, then the identifier, and asks the GL driver only when the current engine renders through
 * GLES. The helpers turn failures into empty strings, so a missing file or a null driver string
 * does not stop the rest.
 */
#include "console/DeviceFacts.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PersistentStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/RenderSystem.h"

namespace OrvoGames::OrvoConsole {

namespace {

constexpr const char* kIdFile = "device-id";

// A file that cannot be opened gives an empty line, the same as an empty file. Trailing spaces and
// carriage returns are cut, so "abc \r" becomes "abc".
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

std::string GlString(GLenum name) {
    // glGetString returns null on error, and building a std::string from null is undefined.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

std::string DeviceType(const std::string& platform) {
    if (platform == "Android" || platform == "iOS") return "Handheld";
    if (platform == "Linux" || platform == "Windows" || platform == "Mac OS X") return "Desktop";
    return "Unknown";
}

// Dedicated memory where the driver says (NVIDIA, AMD), else the system memory that a software or
// integrated renderer shares.
int GraphicsMemoryMegabytes(const std::string& extensions) {
    constexpr GLenum kNvxTotal = 0x9048;    // GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX, KiB
    constexpr GLenum kAtiTexture = 0x87FC;  // TEXTURE_FREE_MEMORY_ATI, KiB
    // The ATI query writes four values, so a single integer would be overrun; only the first is
    // used. A reading of 8388608 KiB gives 8192.
    GLint kib[4] = {0, 0, 0, 0};
    if (extensions.find("GL_NVX_gpu_memory_info") != std::string::npos) {
        glGetIntegerv(kNvxTotal, kib);
        return kib[0] / 1024;
    }
    if (extensions.find("GL_ATI_meminfo") != std::string::npos) {
        glGetIntegerv(kAtiTexture, kib);
        return kib[0] / 1024;
    }
    return SDL_GetSystemRAM();
}

int ShaderLevel(int major, int minor) {
    if (major < 3) return major * 10;
    if (major == 3 && minor == 0) return 35;
    if (major == 3 && minor == 1) return 45;
    return 50;
}

bool HasGlContext() {
    engine::Engine* e = engine::Engine::TryCurrent();
    engine::RenderSystem* render = e ? e->GetSystem<engine::RenderSystem>() : nullptr;
    return render && dynamic_cast<engine::GlesDevice*>(&render->device()) != nullptr;
}

std::filesystem::path DataFolder() {
    if (const engine::PersistentStore* store = engine::PlayerPrefs::store())
        return store->path().parent_path();
    return engine::Paths::UserDataDir();
}

}  // namespace

std::string DeviceFacts::DeviceIdentifier(const std::filesystem::path& folder,
                                          std::optional<std::uint32_t> seed) {
    const std::filesystem::path file = folder / kIdFile;
    std::string id = FirstLine(file);
    // Only exactly 32 lower-case hex digits are accepted. A shortened or upper-case identifier
    // counts as missing and is overwritten below.
    if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
    std::mt19937 generator(seed ? *seed : std::random_device{}());
    std::uniform_int_distribution<int> digit(0, 15);
    id.clear();
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[digit(generator)];
    // The error code keeps create_directories from throwing; if the folder is still absent,
    // opening the file fails and the result is empty.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n';
    return out ? id : std::string();
}

DeviceFacts DeviceFacts::Read() {
    DeviceFacts f;
    const std::string platform = SDL_GetPlatform();
    f.model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (f.model.empty()) f.model = platform;
    // The buffer starts zeroed and its last byte is withheld from the call, so even a truncated
    // host name ends in a null.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) f.name = host;
    f.type = DeviceType(platform);
    // The seed matters only when a new identifier is made; one already stored in the folder wins
    // over it.
    std::optional<std::uint32_t> seed;
    if (const engine::Engine* e = engine::Engine::TryCurrent(); e && e->options().fixedClock)
        seed = e->options().seed;
    f.id = DeviceIdentifier(DataFolder(), seed);
    // GL queries need a current context, so the function leaves before them and the remaining
    // graphics fields keep their defaults.
    if (!HasGlContext()) {
        f.api = "Null";
        return f;
    }
    f.api = "OpenGLES3";
    f.gpuName = GlString(GL_RENDERER);
    f.vendor = GlString(GL_VENDOR);
    f.version = GlString(GL_VERSION);
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    f.shaderLevel = ShaderLevel(major, minor);
    f.memoryMegabytes = GraphicsMemoryMegabytes(GlString(GL_EXTENSIONS));
    // The engine draws from the main thread only.
    f.multithreaded = false;
    return f;
}

}  // namespace OrvoGames::OrvoConsole
