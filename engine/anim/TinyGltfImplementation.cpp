// The one translation unit that compiles tinygltf's implementation: it is a heavy header, so it is
// built once, here. Images are never decoded by the engine's model loader (materials come from the
// render layer), so tinygltf is built without stb_image of its own and never reads image files;
// that also keeps it from clashing with the stb implementations other layers compile.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
