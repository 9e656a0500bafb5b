/*
 * Sets short texts as pictures in a few shared streaming textures, so a text drawn again costs a
 * lookup instead of a new texture. A caller asks Find for a key first and calls Make when it gets
 * null; Make measures the lines, reserves a rectangle on a page, paints it and enters it in a hash
 * table. Glyph coverage comes from FreeType, which works inside a fixed arena, and is kept in a
 * store of sets by size and rim. Pages, entries and the glyph store are bounded: the least
 * recently used page or entry is reused, while a full glyph store is emptied at once. A null,
 * false or -1 result tells the caller that the text must be handled another way.
 */
#include "platform/backend/sdl/SdlGlyphAtlas.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Log.h"
#include "platform/backend/sdl/EmbeddedFont.h"

namespace backend {

namespace {

// The alpha byte of both colours is zero, because coverage is later ORed into the top eight bits.
constexpr std::uint32_t kWhite = 0x00FFFFFFu;
// The rim's colour, as the text cache draws it (16, 16, 24).
constexpr std::uint32_t kRim = 0x00101018u;

}  // namespace

// FreeType's memory: blocks of powers of two from one buffer made at start-up, each
// freed block kept for the next of its size. FreeType asks for the same few sizes
// again and again as glyphs are made, so the buffer fills to a plateau; past its end
// a request fails and FreeType reports it as out of memory.
struct SdlGlyphAtlas::Arena {
    // The start of the header holds the block's class, which is how a bare pointer from FreeType
    // leads back to its size.
    static constexpr std::size_t kHeader = 16;  // keeps blocks 16-byte aligned
    static constexpr int kSmallest = 4;         // 16 bytes
    // Usable classes run from 4 to 27; reaching 28 means the request is too large for a block.
    static constexpr int kClasses = 28;

    std::unique_ptr<std::uint8_t[]> bytes{new std::uint8_t[kFreeTypeBytes]};  // touched as it is used
    // This grows and does not shrink: freed blocks go to the lists below, not back to the buffer.
    std::size_t used = 0;
    // Heads of one linked list per class. They point at the block's header, while the link to the
    // next block sits just after that header.
    std::array<void*, kClasses> freed{};

    // Counts the header in: 100 bytes need 116, so the block has 128 bytes and the class is 7.
    static int ClassFor(std::size_t size) {
        int k = kSmallest;
        while (k < kClasses && (std::size_t{1} << k) < size + kHeader) ++k;
        return k;
    }
    void* Take(std::size_t size) {
        const int k = ClassFor(size);
        if (k >= kClasses) return nullptr;
        std::uint8_t* block = nullptr;
        if (freed[k] != nullptr) {
            block = static_cast<std::uint8_t*>(freed[k]);
            // Pops the list: Give left the next block's address in the first payload bytes, so it
            // must be read before FreeType overwrites them.
            std::memcpy(&freed[k], block + kHeader, sizeof(void*));
        } else {
            const std::size_t whole = std::size_t{1} << k;
            // Compared by subtraction, so a huge block cannot overflow the sum; `used` stays at or
            // below the buffer's size.
            if (whole > kFreeTypeBytes - used) return nullptr;
            block = bytes.get() + used;
            used += whole;
        }
        // Written on reuse as well as on first use, since the free and resize calls rely on it.
        std::memcpy(block, &k, sizeof k);
        return block + kHeader;
    }
    static int ClassOf(void* given) {
        int k = 0;
        std::memcpy(&k, static_cast<std::uint8_t*>(given) - kHeader, sizeof k);
        return k;
    }
    // Pushes the block on its class's list, using its own payload for the link, so keeping freed
    // blocks takes no extra memory.
    void Give(void* given) {
        if (given == nullptr) return;
        const int k = ClassOf(given);
        std::memcpy(given, &freed[k], sizeof(void*));
        freed[k] = static_cast<std::uint8_t*>(given) - kHeader;
    }
    void* Resize(void* given, std::size_t had, std::size_t wanted) {
        if (given == nullptr) return Take(wanted);
        // A block has slack up to its power of two: 100 bytes in a 128-byte block can grow to 112
        // without moving.
        if (wanted + kHeader <= (std::size_t{1} << ClassOf(given))) return given;
        void* moved = Take(wanted);
        if (moved == nullptr) return nullptr;  // FreeType keeps the old block
        std::memcpy(moved, given, std::min(had, wanted));
        Give(given);
        return moved;
    }
};

// Any step that fails returns early with ready_ not set, and the destructor releases what was made
// up to then. MetricsAt, MakeSets, Find and Make check ready_ before they touch FreeType or the
// pages.
SdlGlyphAtlas::SdlGlyphAtlas(SDL_Renderer* renderer) {
    // -1 ends a chain, as 0 is a valid entry index.
    buckets_.fill(-1);
    if (renderer == nullptr) return;
    arena_ = std::make_unique<Arena>();
    // FreeType keeps this pointer rather than a copy, so the record and the arena must outlive the
    // library.
    memory_ = std::make_unique<FT_MemoryRec_>();
    memory_->user = arena_.get();
    // FreeType takes plain C function pointers, so these lambdas capture nothing and reach the
    // arena through `user`.
    memory_->alloc = [](FT_Memory memory, long size) {
        return static_cast<Arena*>(memory->user)->Take(static_cast<std::size_t>(size));
    };
    memory_->free = [](FT_Memory memory, void* block) { static_cast<Arena*>(memory->user)->Give(block); };
    memory_->realloc = [](FT_Memory memory, long had, long wanted, void* block) {
        return static_cast<Arena*>(memory->user)
            ->Resize(block, static_cast<std::size_t>(had), static_cast<std::size_t>(wanted));
    };
    if (FT_New_Library(memory_.get(), &library_) != 0) {
        library_ = nullptr;
        return;
    }
    // FT_New_Library gives a library with no modules; without this call there would be no font
    // driver or rasteriser to open the face with.
    FT_Add_Default_Modules(library_);
    FT_Set_Default_Properties(library_);
    // FreeType reads the font from this memory for as long as the face lives and does not copy it.
    if (FT_New_Memory_Face(library_, kEmbeddedFont, static_cast<FT_Long>(kEmbeddedFontSize), 0, &face_) != 0) return;
    if (FT_Stroker_New(library_, &stroker_) != 0) return;
    for (Page& page : pages_) {
        // Streaming access lets Make lock and write one rectangle while the rest of the page stays
        // as it is.
        page.texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kPageWidth, kPageHeight);
        if (page.texture == nullptr) return;
        SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    }
    glyphBytes_.reset(new std::uint8_t[kGlyphBytes]);
    // A whole page's worth, so whatever picture Reserve accepts also fits here and Make need not
    // allocate.
    coverage_.resize(static_cast<std::size_t>(kPageWidth) * kPageHeight);

    // White glyphs go over their rim the way SDL blends one surface onto another;
    // the table is that blend, made once by SDL itself.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* rim = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    if (white != nullptr && rim != nullptr) {
        // Row a, column b pairs a white pixel of alpha a with a rim pixel of alpha b, so one blit
        // works out all 65,536 cases.
        for (int a = 0; a < 256; ++a) {
            auto* whiteRow =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(white->pixels) + a * white->pitch);
            auto* rimRow = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rim->pixels) + a * rim->pitch);
            for (int b = 0; b < 256; ++b) {
                whiteRow[b] = (static_cast<std::uint32_t>(a) << 24) | kWhite;
                rimRow[b] = (static_cast<std::uint32_t>(b) << 24) | kRim;
            }
        }
        SDL_SetSurfaceBlendMode(white, SDL_BLENDMODE_BLEND);
        if (SDL_BlitSurface(white, nullptr, rim, nullptr) == 0) {
            overRim_.resize(256 * 256);
            for (int a = 0; a < 256; ++a) {
                const auto* rimRow =
                    reinterpret_cast<const std::uint32_t*>(static_cast<std::uint8_t*>(rim->pixels) + a * rim->pitch);
                // Copied row by row because a surface's pitch may be wider than its pixels; the
                // result for a over b lands at a * 256 + b.
                std::copy(rimRow, rimRow + 256, overRim_.begin() + a * 256);
            }
            ready_ = true;
        }
    }
    SDL_FreeSurface(white);
    SDL_FreeSurface(rim);
}

// The stroker and face go before their library, and the arena goes after this body as a member.
// SDL_DestroyRenderer frees a renderer's textures too, so the atlas must be destroyed before the
// renderer.
SdlGlyphAtlas::~SdlGlyphAtlas() {
    for (Page& page : pages_) {
        if (page.texture != nullptr) SDL_DestroyTexture(page.texture);
    }
    if (stroker_ != nullptr) FT_Stroker_Done(stroker_);
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_Library(library_);
}

// A high-water mark: it includes headers, rounding and blocks now free.
std::size_t SdlGlyphAtlas::freeTypeBytesUsed() const { return arena_ ? arena_->used : 0; }

// Passing this test is what makes `c - kFirst` a valid glyph index elsewhere. Newlines pass but
// have no glyph, so loops over a text must skip or split on them.
bool SdlGlyphAtlas::Settable(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '\n' || (c >= kFirst && c < kFirst + kCount); });
}

// Nothing is erased, but offsets and set pointers taken earlier no longer hold. The raised count
// is how MakeSets notices that.
void SdlGlyphAtlas::WipeSets() {
    setCount_ = 0;
    glyphBytesUsed_ = 0;
    ++wipes_;
}

// False has two meanings, told apart by wipes_: unchanged, FreeType failed; changed, the store was
// full and has been emptied.
bool SdlGlyphAtlas::MakeGlyph(GlyphSet& set, int index) {
    Glyph& glyph = set.glyphs[index];
    if (glyph.made) return true;
    const auto failed = [this](std::string_view what) {
        if (!failureLogged_) {
            failureLogged_ = true;
            std::string line = "glyph pages: ";
            line.append(what);
            line.append("; such texts are drawn by SDL_ttf");
            platform::Log::Line(line);
        }
        return false;
    };
    // The face is shared by all sizes, so its current size is remembered and set again when it
    // differs. Sizes are in 1/64 points, and a resolution of 0 means 72 dpi, so 24 pixels is 24 *
    // 64 = 1536.
    if (faceSize_ != set.pixelSize) {
        if (FT_Set_Char_Size(face_, 0, set.pixelSize * 64, 0, 0) != 0) return failed("a size cannot be set");
        faceSize_ = set.pixelSize;
    }
    if (set.rim > 0 && strokerRim_ != set.rim) {
        // The radius is in 1/64 pixels: a rim of 2 gives 128, which widens the outline by 2 pixels
        // on each side.
        FT_Stroker_Set(stroker_, set.rim * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        strokerRim_ = set.rim;
    }
    if (FT_Load_Char(face_, static_cast<FT_ULong>(kFirst + index), FT_LOAD_DEFAULT) != 0) {
        return failed("a glyph cannot be loaded (FreeType's arena may be full)");
    }
    FT_GlyphSlot slot = face_->glyph;
    FT_Glyph stroked = nullptr;
    const FT_Bitmap* bitmap = nullptr;
    Glyph made;
    // Taken from the unstroked slot for rim glyphs too, so that rim and plain letters advance in
    // step.
    made.advance = static_cast<int>(slot->advance.x);
    if (set.rim == 0) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return failed("a glyph cannot be drawn");
        made.left = slot->bitmap_left;
        made.top = slot->bitmap_top;
        bitmap = &slot->bitmap;
    } else {
        if (FT_Get_Glyph(slot, &stroked) != 0) return failed("a glyph cannot be outlined");
        // The last argument replaces the glyph on success; on failure the old one is still ours
        // and must be released.
        if (FT_Glyph_Stroke(&stroked, stroker_, 1) != 0 ||
            FT_Glyph_To_Bitmap(&stroked, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
            FT_Done_Glyph(stroked);
            return failed("a glyph cannot be outlined");
        }
        const auto* drawn = reinterpret_cast<FT_BitmapGlyph>(stroked);
        made.left = drawn->left;
        made.top = drawn->top;
        bitmap = &drawn->bitmap;
    }
    made.width = static_cast<int>(bitmap->width);
    made.rows = static_cast<int>(bitmap->rows);
    const std::size_t bytes = static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.rows);
    const bool room = glyphBytesUsed_ + bytes <= kGlyphBytes;
    if (room) {
        made.offset = static_cast<std::uint32_t>(glyphBytesUsed_);
        // Rows are packed to the glyph's width, because FreeType's pitch can include padding.
        for (int row = 0; row < made.rows; ++row) {
            std::memcpy(glyphBytes_.get() + glyphBytesUsed_ + static_cast<std::size_t>(row * made.width),
                        bitmap->buffer + static_cast<std::ptrdiff_t>(row) * bitmap->pitch,
                        static_cast<std::size_t>(made.width));
        }
        glyphBytesUsed_ += bytes;
        made.made = true;
        // Stored once the bits are in place, so a glyph that did not fit stays marked as not made.
        glyph = made;
    }
    // Released after the copy, as `bitmap` points into it.
    if (stroked != nullptr) FT_Done_Glyph(stroked);
    // The store is full: start again, keeping none; the glyphs in use come back as
    // they are drawn.
    if (!room) WipeSets();
    return room;
}

bool SdlGlyphAtlas::MakeGlyphs(GlyphSet& set, std::string_view text) {
    for (const char c : text) {
        if (c != '\n' && !MakeGlyph(set, c - kFirst)) return false;
    }
    return true;
}

SdlGlyphAtlas::GlyphSet* SdlGlyphAtlas::SetFor(int pixelSize, int rim) {
    for (int i = 0; i < setCount_; ++i) {
        if (sets_[i].pixelSize == pixelSize && sets_[i].rim == rim) return &sets_[i];
    }
    // Emptying the store also drops sets a caller may have just been given, which MakeSets allows
    // for.
    if (setCount_ == kSets) WipeSets();
    GlyphSet& set = sets_[setCount_++];
    set.pixelSize = pixelSize;
    set.rim = rim;
    // The slot may hold glyphs from before a wipe, whose offsets now point at other data.
    for (Glyph& glyph : set.glyphs) glyph.made = false;
    return &set;
}

// The plain glyphs of `text` at a size, and (rim > 0) the rim's, all made. Making one
// can wipe the store, losing the others: then once more from an empty store.
bool SdlGlyphAtlas::MakeSets(int pixelSize, int rim, std::string_view text, GlyphSet*& plain, GlyphSet*& rimSet) {
    if (!ready_ || pixelSize < 1 || pixelSize > kLargestPixels) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint32_t wipes = wipes_;
        plain = SetFor(pixelSize, 0);
        bool made = MakeGlyphs(*plain, text);
        rimSet = nullptr;
        if (made && rim > 0) {
            // If the plain set took the last slot, this call wipes the store and gives the rim
            // slot 0. Both steps then report success although the plain glyphs are gone, so the
            // wipe count is checked as well as `made`.
            rimSet = SetFor(pixelSize, rim);
            made = MakeGlyphs(*rimSet, text);
        }
        if (made && wipes_ == wipes) return true;
        if (wipes_ == wipes) return false;  // FreeType failed
    }
    // The store was wiped on both attempts, so the text is given up rather than tried forever.
    return false;
}

bool SdlGlyphAtlas::MetricsAt(int pixelSize, FontMetrics& metrics) {
    if (!ready_ || pixelSize < 1 || pixelSize > kLargestPixels) return false;
    FontMetrics& known = fontMetrics_[pixelSize];
    // A height of 0 marks a size not measured yet; a failure leaves it so, and the next call tries
    // again.
    if (known.height == 0) {
        if (faceSize_ != pixelSize) {
            if (FT_Set_Char_Size(face_, 0, pixelSize * 64, 0, 0) != 0) return false;
            faceSize_ = pixelSize;
        }
        const FT_Fixed scale = face_->size->metrics.y_scale;
        // Rounds 1/64 pixels up to whole ones: 1217 becomes 1280, which is 20 pixels.
        const auto ceiling = [](FT_Long value) { return static_cast<int>(((value + 63) & -64) / 64); };
        known.ascent = ceiling(FT_MulFix(face_->ascender, scale));
        // The descender is negative below the baseline, so subtracting it adds its depth.
        known.height = ceiling(FT_MulFix(face_->ascender - face_->descender, scale));
        known.lineSkip = ceiling(FT_MulFix(face_->height, scale));
    }
    metrics = known;
    return true;
}

// Returns -1 when the atlas cannot measure the line, which differs from 0, the width of an empty
// line. The ascent passed on is 0 because it does not affect the width.
int SdlGlyphAtlas::LineWidth(std::string_view line, int pixelSize) {
    if (!Settable(line) || line.find('\n') != std::string_view::npos) return -1;
    GlyphSet* plain = nullptr;
    GlyphSet* rimSet = nullptr;
    if (!MakeSets(pixelSize, 0, line, plain, rimSet)) return -1;
    return Measure(*plain, line, 0).width;
}

// A line's extent, as SDL_ttf measures it: from whichever starts first, the ink or
// the pen, to whichever ends later; and how far its ink reaches below the line's top.
SdlGlyphAtlas::LineShape SdlGlyphAtlas::Measure(const GlyphSet& set, std::string_view text, int ascent) {
    LineShape shape;
    shape.text = text;
    int pen = 0;
    int right = 0;
    for (const char c : text) {
        const Glyph& glyph = set.glyphs[c - kFirst];
        // The pen is kept in 1/64 pixels and cut to whole pixels here, just as Make does when it
        // paints; the two must agree or ink would fall outside the measured box.
        const int x = (pen >> 6) + glyph.left;
        shape.left = std::min(shape.left, x);
        right = std::max(right, x + glyph.width);
        shape.bottom = std::max(shape.bottom, ascent - glyph.top + glyph.rows);
        pen += glyph.advance;
    }
    // Lets trailing space count: ink ending at 19 with the pen at 20 gives a right edge of 20.
    right = std::max(right, pen >> 6);
    shape.width = right - shape.left;
    return shape;
}

// FNV-1a with the draw class folded in first, so one key drawn in two ways gets separate hashes.
// The unsigned cast keeps high bytes from being sign-extended.
std::uint64_t SdlGlyphAtlas::Hash(std::string_view key, DrawClass drawClass) {
    std::uint64_t hash = (14695981039346656037ull ^ static_cast<std::uint64_t>(drawClass)) * 1099511628211ull;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// A hit also marks the entry and its page as just used, which protects both from being the next
// reused. The returned pointer refers to the entry itself, so it holds until a later Make reuses
// that entry or wipes its page.
const SdlGlyphAtlas::Placed* SdlGlyphAtlas::Find(std::string_view key, DrawClass drawClass) {
    if (!ready_) return nullptr;
    const std::uint64_t hash = Hash(key, drawClass);
    for (int i = buckets_[hash % kBuckets]; i >= 0; i = entries_[i].next) {
        Entry& entry = entries_[i];
        if (entry.hash == hash && entry.drawClass == drawClass &&
            std::string_view(entry.key.data(), entry.keyLength) == key) {
            entry.used = ++clock_;
            pages_[entry.page].used = clock_;
            return &entry.placed;
        }
    }
    return nullptr;
}

// The entry must be on its bucket's chain, since the walk has no other end. Its hash must still be
// the one it was entered with.
void SdlGlyphAtlas::Unlink(int entryIndex) {
    Entry& entry = entries_[entryIndex];
    int* link = &buckets_[entry.hash % kBuckets];
    while (*link != entryIndex) link = &entries_[*link].next;
    *link = entry.next;
    entry.next = -1;
    entry.page = -1;
}

// The pixels stay; dropping the entries is enough, because Make paints the whole of a rectangle it
// reserves.
void SdlGlyphAtlas::WipePage(int pageIndex) {
    for (int i = 0; i < kEntries; ++i) {
        if (entries_[i].page == pageIndex) Unlink(i);
    }
    Page& page = pages_[pageIndex];
    page.x = 0;
    page.y = 0;
    page.shelfHeight = 0;
    page.drawClass = -1;
}

// Packs pictures left to right on shelves. One 50 wide with 30 left on the shelf starts a new
// shelf below, and the 30 stay empty. A shelf is as high as its tallest picture.
bool SdlGlyphAtlas::Reserve(int width, int height, DrawClass drawClass, int& pageIndex, int& x, int& y) {
    const int wanted = static_cast<int>(drawClass);
    if (width > kPageWidth || height > kPageHeight) return false;
    const auto fits = [&](Page& page) {
        if (page.x + width > kPageWidth) {  // a new shelf under the last
            page.y += page.shelfHeight;
            page.x = 0;
            page.shelfHeight = 0;
        }
        if (page.y + height > kPageHeight) return false;
        x = page.x;
        y = page.y;
        page.x += width;
        page.shelfHeight = std::max(page.shelfHeight, height);
        return true;
    };
    // A page drawn this way with room, else an empty one.
    for (const int kind : {wanted, -1}) {
        for (int i = 0; i < kPages; ++i) {
            if (pages_[i].drawClass != kind) continue;
            // Tried on a copy, as `fits` may open a new shelf before it finds there is no height
            // left.
            Page probe = pages_[i];
            if (fits(probe)) {
                pages_[i] = probe;
                pages_[i].drawClass = wanted;
                pageIndex = i;
                return true;
            }
        }
    }
    // Every page is full: the least recently used one starts again, drawn this way.
    pageIndex = 0;
    for (int i = 1; i < kPages; ++i) {
        if (pages_[i].used < pages_[pageIndex].used) pageIndex = i;
    }
    // The texts on that page are lost and must be made again when next asked for.
    WipePage(pageIndex);
    pages_[pageIndex].drawClass = wanted;
    // Succeeds, since the size was checked against an empty page at the start.
    return fits(pages_[pageIndex]);
}

// Does not look for the key itself, so calling it without a failed Find would enter the text
// twice. The metrics must be those of `pixelSize`, as they place the baselines.
const SdlGlyphAtlas::Placed* SdlGlyphAtlas::Make(std::string_view key, DrawClass drawClass, std::string_view lines,
                                                 int pixelSize, bool outline, engine::TextAlign align,
                                                 const FontMetrics& metrics, int rim) {
    if (!ready_ || key.size() > kKeyBytes || lines.empty() || !Settable(lines)) return nullptr;
    std::array<LineShape, kMostLines> shapes;
    int lineCount = 0;
    // Runs while start <= size, so a trailing newline yields a last empty line, which the check
    // below then refuses.
    for (std::size_t start = 0; start <= lines.size();) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos) end = lines.size();
        if (lineCount == kMostLines) return nullptr;
        shapes[lineCount++].text = lines.substr(start, end - start);
        start = end + 1;
    }
    if (lineCount > 1 && align == engine::TextAlign::Center) return nullptr;
    // An empty line among others is measured by SDL_ttf in a way of its own, too.
    for (int i = 0; i < lineCount && lineCount > 1; ++i) {
        if (shapes[i].text.empty()) return nullptr;
    }
    if (!outline) rim = 0;

    GlyphSet* plain = nullptr;
    GlyphSet* rimSet = nullptr;
    // The set pointers are used until painting ends, so nothing between here and there may call
    // SetFor or MakeGlyph.
    if (!MakeSets(pixelSize, rim, lines, plain, rimSet)) return nullptr;

    int width = 0;
    int height = 0;
    for (int i = 0; i < lineCount; ++i) {
        LineShape& shape = shapes[i];
        shape = Measure(*plain, shape.text, metrics.ascent);
        width = std::max(width, shape.width);
        // With a line skip of 30 and a height of 28, two lines take 30 + 28 = 58; ink reaching 33
        // below the second line's top makes it 63.
        height = std::max(height, i * metrics.lineSkip + std::max(metrics.height, shape.bottom));
    }
    if (width <= 0 || height <= 0) return nullptr;
    const int pictureWidth = width + 2 * rim;
    const int pictureHeight = height + 2 * rim;

    int pageIndex = 0;
    int atX = 0;
    int atY = 0;
    if (!Reserve(pictureWidth, pictureHeight, drawClass, pageIndex, atX, atY)) return nullptr;
    Page& page = pages_[pageIndex];
    const SDL_Rect rect{atX, atY, pictureWidth, pictureHeight};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(page.texture, &rect, &locked, &pitch) != 0) return nullptr;
    const auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) +
                                                static_cast<std::ptrdiff_t>(y) * pitch);
    };
    // Each glyph's coverage joins what is there bit by bit, clipped to the picture.
    const auto stamp = [&](const GlyphSet& set, int offset, int w, int h, auto&& join) {
        for (int i = 0; i < lineCount; ++i) {
            const LineShape& shape = shapes[i];
            // Lines set to the right are pushed in by what they lack of the widest; others start
            // at 0.
            const int start = align == engine::TextAlign::Right ? width - shape.width : 0;
            int pen = 0;
            for (const char c : shape.text) {
                const Glyph& glyph = set.glyphs[c - kFirst];
                // Taking off the line's left puts ink that starts before the pen at the edge: a
                // glyph at -1 in a line whose left is -1 lands on 0.
                const int left = offset + start + (pen >> 6) + glyph.left - shape.left;
                const int top = offset + i * metrics.lineSkip + metrics.ascent - glyph.top;
                pen += glyph.advance;
                const std::uint8_t* bits = glyphBytes_.get() + glyph.offset;
                // Starts at the first row inside the picture: a top of -2 skips rows 0 and 1.
                for (int r = std::max(0, -top); r < glyph.rows && top + r < h; ++r) {
                    const std::uint8_t* from = bits + static_cast<std::ptrdiff_t>(r) * glyph.width;
                    for (int col = std::max(0, -left); col < glyph.width && left + col < w; ++col) {
                        if (from[col] != 0) join(left + col, top + r, from[col]);
                    }
                }
            }
        }
    };

    if (!outline) {
        // A locked streaming texture does not promise its old contents, so the whole rectangle is
        // written before coverage is ORed in.
        for (int y = 0; y < pictureHeight; ++y) std::fill_n(row(y), pictureWidth, kWhite);
        stamp(*plain, 0, width, height,
              [&](int x, int y, std::uint8_t a) { row(y)[x] |= static_cast<std::uint32_t>(a) << 24; });
    } else {
        for (int y = 0; y < pictureHeight; ++y) std::fill_n(row(y), pictureWidth, kRim);
        stamp(*rimSet, rim, pictureWidth, pictureHeight,
              [&](int x, int y, std::uint8_t a) { row(y)[x] |= static_cast<std::uint32_t>(a) << 24; });
        // The alpha in the texture already holds the rim, so the plain letters are gathered apart,
        // with overlaps joined, before one blend over it.
        std::fill_n(coverage_.begin(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        stamp(*plain, 0, width, height, [&](int x, int y, std::uint8_t a) {
            coverage_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] |= a;
        });
        for (int y = 0; y < height; ++y) {
            std::uint32_t* to = row(y + rim) + rim;
            const std::uint8_t* from = coverage_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            // Picks the blend for this letter coverage over this rim alpha: 255 over 255 reads
            // entry 65,535, opaque white.
            for (int x = 0; x < width; ++x) to[x] = overRim_[from[x] * 256u + (to[x] >> 24)];
        }
    }
    SDL_UnlockTexture(page.texture);

    // A free entry, or the one least recently used.
    int chosen = 0;
    // Chosen after Reserve, so entries freed by wiping a page can be taken here.
    for (int i = 0; i < kEntries; ++i) {
        if (entries_[i].page < 0) {
            chosen = i;
            break;
        }
        if (entries_[i].used < entries_[chosen].used) chosen = i;
    }
    // Must come before the hash is overwritten, because Unlink uses the old one to find the chain.
    if (entries_[chosen].page >= 0) Unlink(chosen);
    Entry& entry = entries_[chosen];
    entry.hash = Hash(key, drawClass);
    entry.drawClass = drawClass;
    entry.used = ++clock_;
    entry.page = pageIndex;
    entry.keyLength = key.size();
    std::copy(key.begin(), key.end(), entry.key.begin());
    entry.placed = {page.texture, atX, atY, pictureWidth, pictureHeight, rim, pixelSize};
    // The new entry goes to the head of its chain, so its link must be set before the bucket is.
    entry.next = buckets_[entry.hash % kBuckets];
    buckets_[entry.hash % kBuckets] = chosen;
    page.used = clock_;
    ++made_;
    return &entry.placed;
}

}  // namespace backend
