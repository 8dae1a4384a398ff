// stb_truetype's implementation, compiled once for the UI library.
//
// Its working memory while it measures or rasterises a glyph (outline points, edges, scanlines:
// all given back before it returns) comes from a kept scratch arena of the calling thread, so that
// drawing a character the first time takes nothing from the heap. What does not fit goes to
// operator new, where the engine's allocation counter sees it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace {

class GlyphScratch {
public:
    void* Allocate(std::size_t size) {
        size = (size + 15) & ~std::size_t(15);
        if (!buffer_) buffer_ = std::make_unique<unsigned char[]>(kSize);
        if (used_ + size > kSize) return ::operator new(size);
        void* p = buffer_.get() + used_;
        used_ += size;
        ++live_;
        return p;
    }
    void Free(void* p) {
        if (!p) return;
        auto* b = static_cast<unsigned char*>(p);
        if (!buffer_ || b < buffer_.get() || b >= buffer_.get() + kSize) {
            ::operator delete(p);
            return;
        }
        // Everything stb takes it gives back before it returns: the arena starts afresh then.
        if (--live_ == 0) used_ = 0;
    }

private:
    static constexpr std::size_t kSize = 64 * 1024;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t used_ = 0, live_ = 0;
};

// A thread's arena goes before its exit is over; a glyph made by an object torn down later takes
// its memory from operator new (t_scratchGone is trivially destructible: readable then).
thread_local bool t_scratchGone = false;
struct KeptScratch {
    GlyphScratch scratch;
    ~KeptScratch() { t_scratchGone = true; }
};
thread_local KeptScratch t_kept;

void* ScratchAllocate(std::size_t size) {
    return t_scratchGone ? ::operator new(size) : t_kept.scratch.Allocate(size);
}
void ScratchFree(void* p) {
    if (t_scratchGone)
        ::operator delete(p);
    else
        t_kept.scratch.Free(p);
}

}  // namespace

#define STBTT_malloc(x, u) ((void)(u), ScratchAllocate(x))
#define STBTT_free(x, u) ((void)(u), ScratchFree(x))
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
