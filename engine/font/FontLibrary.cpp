/*
 * Loads font faces through FreeType and answers which face and glyph show a character, how that
 * glyph looks at a pixel size and how far it moves the pen. addFace builds the chain, findGlyph
 * turns a character into a GlyphId, and renderGlyph, glyphAdvance and kerning take that id back
 * together with a size. Behind them Impl opens faces on demand and remembers the size last set on
 * each, so repeated calls at one size skip the switch.
 */
#include "engine/font/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/font/Utf8.h"

namespace engine {

namespace {

// FT_Error_String returns null when FreeType was built without its error texts, so the number is
// reported instead.
std::string describeFreeTypeError(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text != nullptr ? std::string(text) : "FreeType error " + std::to_string(error);
}

// Hinted loads keep stems on whole pixels, which small UI text needs to stay sharp; the
// advance then comes back as whole pixels too, so measured and drawn widths agree.
constexpr FT_Int32 glyphLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

// Produces tightly packed rows of 0 to 255. The coverage is zeroed first, so a bitmap without a
// buffer, or in a pixel mode not handled below, comes out blank at its full size.
void copyBitmap(const FT_Bitmap& bitmap, GlyphBitmap& out) {
    out.widthPixels = static_cast<int>(bitmap.width);
    out.heightPixels = static_cast<int>(bitmap.rows);
    out.coverage.assign(static_cast<std::size_t>(out.widthPixels) * out.heightPixels, 0);
    if (bitmap.buffer == nullptr) return;
    const int pitch = bitmap.pitch;
    // A negative pitch means the rows are stored bottom to top.
    const unsigned char* top = pitch >= 0 ? bitmap.buffer : bitmap.buffer + static_cast<std::ptrdiff_t>(-pitch) * (out.heightPixels - 1);
    for (int y = 0; y < out.heightPixels; ++y) {
        // With a pitch of -4 and 3 rows, top is buffer + 8 and the rows are read at offsets 8, 4
        // and 0.
        const unsigned char* row = top + static_cast<std::ptrdiff_t>(pitch) * y;
        std::uint8_t* target = &out.coverage[static_cast<std::size_t>(y) * out.widthPixels];
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // num_grays counts levels, so the highest value is one less: with 256 grays bytes pass
            // unchanged, with 5 grays a 2 becomes 2 * 255 / 4 = 127.
            const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
            for (int x = 0; x < out.widthPixels; ++x) target[x] = static_cast<std::uint8_t>(row[x] * 255 / levels);
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Eight pixels a byte, leftmost in the highest bit: pixel 10 is byte 1, mask 0x20.
            for (int x = 0; x < out.widthPixels; ++x) target[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
}

}  // namespace

std::vector<FontSource> defaultFontSources() {
    return {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
        // Face 2 of the collection is the Simplified Chinese one.
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
    };
}

// The face of a file, with Unicode characters chosen; nullptr when it cannot be read as one.
FT_Face openFace(FT_Library library, const FontSource& source, std::string* error) {
    FT_Face face = nullptr;
    if (FT_Error status = FT_New_Face(library, source.path.c_str(), source.faceIndex, &face); status != 0) {
        if (error) *error = "cannot load font " + source.path + " face " + std::to_string(source.faceIndex) + ": " +
                            describeFreeTypeError(status);
        return nullptr;
    }
    // The face is already open here, so rejecting it must release it; a face that is returned
    // belongs to the caller.
    if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        if (error) *error = "font " + source.path + " has no scalable Unicode face";
        return nullptr;
    }
    return face;
}

struct FontLibrary::Impl {
    // A fallback face is read only when a character first needs it: a collection of CJK
    // faces holds megabytes of tables that a game shown in a Latin script never looks at.
    struct Face {
        FT_Face face = nullptr;
        FontSource source;
        // Size last set on the face. 0 means none yet and never equals a clamped size, so the
        // first sized() call after opening sets one.
        int pixelSize = 0;
        // Kept from addFace so that valid() can check ids while the face is closed.
        long glyphCount = 0;
        bool unreadable = false;  // gone or changed since it was added: it serves nothing
    };

    FT_Library library = nullptr;
    FT_Error initError = 0;
    std::vector<Face> faces;

    // A failed open is remembered in unreadable, so later lookups do not go back to the disk for
    // each character.
    FT_Face opened(std::size_t index) {
        Face& face = faces[index];
        if (face.face == nullptr && !face.unreadable) {
            face.face = openFace(library, face.source, nullptr);
            face.unreadable = face.face == nullptr;
            face.pixelSize = 0;
        }
        return face.face;
    }

    bool valid(GlyphId id) const {
        return id.face >= 0 && id.face < static_cast<int>(faces.size()) &&
               id.glyph < static_cast<std::uint32_t>(faces[static_cast<std::size_t>(id.face)].glyphCount);
    }

    // opened() runs first because it may reset pixelSize. The new size is recorded only once
    // FreeType accepts it, so a failed change is tried again on the next call.
    FT_Face sized(int faceIndex, int pixelSize) {
        FT_Face opened = this->opened(static_cast<std::size_t>(faceIndex));
        if (opened == nullptr) return nullptr;
        Face& face = faces[static_cast<std::size_t>(faceIndex)];
        pixelSize = std::clamp(pixelSize, minPixelSize, maxPixelSize);
        if (face.pixelSize != pixelSize) {
            if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
            face.pixelSize = pixelSize;
        }
        return face.face;
    }

    // The slot belongs to the face and the next load on that face overwrites it, so callers copy
    // out what they need at once.
    FT_GlyphSlot load(GlyphId id, int pixelSize) {
        if (!valid(id)) return nullptr;
        FT_Face face = sized(id.face, pixelSize);
        if (face == nullptr || FT_Load_Glyph(face, id.glyph, glyphLoadFlags) != 0) return nullptr;
        return face->glyph;
    }

    // Glyph 0 is FreeType's answer for a character the face lacks. A face that cannot be opened
    // gives the same, so searches simply move on.
    FT_UInt glyphOf(std::size_t index, char32_t character) {
        FT_Face face = opened(index);
        return face == nullptr ? 0 : FT_Get_Char_Index(face, character);
    }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
    impl_->initError = FT_Init_FreeType(&impl_->library);
    // A null library is what addFace and the destructor test for; initError keeps the reason for
    // addFace's message.
    if (impl_->initError != 0) impl_->library = nullptr;
}

// Faces go first: FT_Done_FreeType also destroys faces still open, so releasing them afterwards
// would free them twice.
FontLibrary::~FontLibrary() {
    for (auto& face : impl_->faces)
        if (face.face != nullptr) FT_Done_Face(face.face);
    if (impl_->library != nullptr) FT_Done_FreeType(impl_->library);
}

Result<> FontLibrary::addFace(const FontSource& source) {
    if (impl_->library == nullptr) {
        return Result<>::failure("cannot start FreeType: " + describeFreeTypeError(impl_->initError));
    }
    // With an error_code the check does not throw on a file system error; it yields false and ends
    // in the same message.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(source.path, ignored)) {
        return Result<>::failure("font file missing: " + source.path);
    }
    // FreeType takes a negative index as a query about the file, not as a face to load.
    if (source.faceIndex < 0) return Result<>::failure("negative face index in " + source.path);
    std::string error;
    FT_Face face = openFace(impl_->library, source, &error);
    if (face == nullptr) return Result<>::failure(error);
    // The first face serves most text and every line's metrics; the others are opened again
    // when a character first needs them.
    const long glyphCount = face->num_glyphs;
    // Opening a fallback face proves that it loads and gives its glyph count, which has to be read
    // before the face is closed.
    if (!impl_->faces.empty()) {
        FT_Done_Face(face);
        face = nullptr;
    }
    impl_->faces.push_back({face, source, 0, glyphCount, false});
    return Result<>::success();
}

std::vector<std::string> FontLibrary::addFaces(const std::vector<FontSource>& sources) {
    std::vector<std::string> errors;
    // A failed source leaves no gap: if the first of two fails, the second becomes face 0 and
    // supplies the line metrics.
    for (const FontSource& source : sources) {
        if (Result<> status = addFace(source); !status) errors.push_back(status.error());
    }
    return errors;
}

int FontLibrary::faceCount() const { return static_cast<int>(impl_->faces.size()); }

// at() throws for an index outside the chain. The reference points into the vector, so a later
// addFace may invalidate it.
const FontSource& FontLibrary::faceSource(int face) const { return impl_->faces.at(static_cast<std::size_t>(face)).source; }

// Despite the const this may open a fallback face, since const stops at the impl_ pointer.
bool FontLibrary::faceHasCharacter(int face, char32_t character) const {
    if (face < 0 || face >= faceCount()) return false;
    return impl_->glyphOf(static_cast<std::size_t>(face), character) != 0;
}

GlyphId FontLibrary::findGlyph(char32_t character) const {
    if (impl_->faces.empty()) return {};
    // The whole chain is tried for the character before any face is asked for the replacement, so
    // a late fallback still wins over U+FFFD in face 0.
    for (char32_t wanted : {character, replacementCharacter}) {
        for (std::size_t i = 0; i < impl_->faces.size(); ++i) {
            if (FT_UInt glyph = impl_->glyphOf(i, wanted); glyph != 0) {
                return {static_cast<int>(i), glyph};
            }
        }
    }
    return {0, 0};
}

std::optional<GlyphBitmap> FontLibrary::renderGlyph(GlyphId id, int pixelSize) {
    FT_GlyphSlot slot = impl_->load(id, pixelSize);
    if (slot == nullptr) return std::nullopt;
    // An embedded bitmap arrives ready to copy; an outline is rasterised in place into the same
    // slot.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return std::nullopt;
    }
    GlyphBitmap bitmap;
    copyBitmap(slot->bitmap, bitmap);
    bitmap.leftPixels = slot->bitmap_left;
    bitmap.topPixels = slot->bitmap_top;
    // FreeType gives advances in 64ths of a pixel: 640 is 10 pixels.
    bitmap.advancePixels = static_cast<float>(slot->advance.x) / 64.0f;
    return bitmap;
}

std::optional<float> FontLibrary::glyphAdvance(GlyphId id, int pixelSize) {
    FT_GlyphSlot slot = impl_->load(id, pixelSize);
    if (slot == nullptr) return std::nullopt;
    return static_cast<float>(slot->advance.x) / 64.0f;
}

float FontLibrary::kerning(GlyphId left, GlyphId right, int pixelSize) {
    if (left.face != right.face || !impl_->valid(left) || !impl_->valid(right)) return 0.0f;
    // The size must be set before asking, because FT_KERNING_DEFAULT scales the distance to the
    // face's current size.
    FT_Face face = impl_->sized(left.face, pixelSize);
    if (face == nullptr || !FT_HAS_KERNING(face)) return 0.0f;
    FT_Vector delta{};
    // Grid-fitted kerning keeps pens on whole pixels, like the hinted advances.
    if (face == nullptr || FT_Get_Kerning(face, left.glyph, right.glyph, FT_KERNING_DEFAULT, &delta) != 0) return 0.0f;
    return static_cast<float>(delta.x) / 64.0f;
}

LineMetrics FontLibrary::lineMetrics(int pixelSize) {
    // Clamped here as well as in sized(), since the fallback below computes from it directly: size
    // 20 gives 16 up, 4 down and a line height of 20.
    pixelSize = std::clamp(pixelSize, minPixelSize, maxPixelSize);
    LineMetrics metrics;
    FT_Face face = impl_->faces.empty() ? nullptr : impl_->sized(0, pixelSize);
    if (face == nullptr) {
        // No font: keep layout arithmetic sane.
        metrics.ascenderPixels = 0.8f * static_cast<float>(pixelSize);
        metrics.descenderPixels = 0.2f * static_cast<float>(pixelSize);
        metrics.lineHeightPixels = static_cast<float>(pixelSize);
        return metrics;
    }
    metrics.ascenderPixels = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    // FreeType's descender is negative below the baseline, so -320 becomes 5 pixels.
    metrics.descenderPixels = -static_cast<float>(face->size->metrics.descender) / 64.0f;
    metrics.lineHeightPixels = static_cast<float>(face->size->metrics.height) / 64.0f;
    return metrics;
}

}  // namespace engine
