// stb_image_write's implementation, compiled once for the icon generator.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
