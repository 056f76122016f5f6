#include "export/png_picture.h"

#include "console/rounding.h"
#include "console/vga_palette.h"
#include "export/sprite_sheet.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <new>
#include <stdexcept>

namespace sprite {

namespace {

// libpng reports errors by a long jump back to the setjmp of the call that started the
// work. Everything that work changes lives in these records, reached through a pointer,
// so no local variable of the jumping function is left with an indeterminate value, and
// no C++ object with a destructor is skipped by the jump.
struct ReadState {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    // Never passes size: readFromMemory moves it on only after checking that the bytes are there.
    std::size_t offset = 0;
    int scale = 1;
    PictureUse use = PictureUse::OneSprite;
    // Empty when the caller knows no mode; decode then allows the sizes of mode 12, the larger of
    // the two.
    std::optional<ScreenMode> mode;
    char message[160] = {};
    // At most one of these three flags is set, just before decode returns false. With none set, a
    // failed decode is explained by message.
    bool sizeRefused = false;
    bool sheetSizeRefused = false;
    bool pixelsRefused = false;
    // Kept apart from setText, so that a sheet text that is present but empty still counts as
    // found.
    bool hasSetText = false;
    std::string setText;
    png_uint_32 widthPx = 0;
    png_uint_32 heightPx = 0;
    bool indexed = false;
    std::array<Rgb, 256> palette{};
    std::array<std::uint8_t, 256> paletteAlpha{};
    int paletteSize = 0;
    std::vector<std::uint8_t> samples;
    // Pointers into samples, one a row, so samples must not be resized once they are set.
    std::vector<png_bytep> rows;
};

// Has to outlive the libpng write structure, which holds its address for errors and for output.
// The key and text strings must stay unchanged while textChunk points into them.
struct WriteState {
    std::string bytes;
    std::vector<std::uint8_t> row;
    char message[160] = {};
    std::string textKey;
    std::string text;
    png_text textChunk{};
};

// The colour numbers of a picture to write, a byte a sprite cell, row by row.
struct ColourGrid {
    int columns = 0;
    int rows = 0;
    // Cell (x, y), counted from 0, stands at y * columns + x.
    std::vector<std::uint8_t> colours;
};

// Sprite cells are counted from 1 and the grid from 0: in a sprite 16 wide, cell (3, 2) becomes
// element 1 * 16 + 2 = 18. A cell is rounded and then cut to a byte, so its value must lie in 0 to
// 255.
ColourGrid gridOf(const Sprite& sprite)
{
    ColourGrid grid{toInteger(sprite.width), toInteger(sprite.height), {}};
    grid.colours.reserve(static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows));
    for (int y = 1; y <= grid.rows; ++y)
        for (int x = 1; x <= grid.columns; ++x)
            grid.colours.push_back(
                static_cast<std::uint8_t>(toInteger(sprite.cell(static_cast<float>(x), static_cast<float>(y)))));
    return grid;
}

// Works for either state, since both name their buffer message and both are given to libpng as the
// error pointer. The copy stops one byte short of the buffer, which starts out zeroed, so a long
// message is cut but still ends in a zero byte.
template <typename State>
void keepMessage(png_structp png, png_const_charp message)
{
    auto* state = static_cast<State*>(png_get_error_ptr(png));
    std::strncpy(state->message, message ? message : "", sizeof state->message - 1);
}

// libpng requires that an error handler does not return. The message is copied first, as its
// storage may not outlive the jump.
template <typename State>
[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    keepMessage<State>(png, message);
    png_longjmp(png, 1);
}

// Given to libpng in place of its default handler, which prints to stderr. A warning neither stops
// the work nor reaches the caller.
void onWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, std::size_t length)
{
    // Compares with what is left instead of adding length to offset, which could overflow. With
    // 100 bytes and offset 90, a request for 20 exceeds the 10 left, and png_error jumps away
    // before the copy.
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > state->size - state->offset)
        png_error(png, "the file ends early");
    std::memcpy(out, state->data + state->offset, length);
    state->offset += length;
}

void writeToMemory(png_structp png, png_bytep data, std::size_t length)
{
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    state->bytes.append(reinterpret_cast<const char*>(data), length);
}

// The bytes are already in memory, so there is nothing to flush. A null pointer in its place would
// make libpng use its default, which treats the io pointer as a FILE.
void flushNothing(png_structp) {}

std::string pictureSize(png_uint_32 widthPx, png_uint_32 heightPx)
{
    return "the picture is " + std::to_string(widthPx) + " x " + std::to_string(heightPx) + " pixels";
}

// At scale 4 in mode 13, a picture 65 x 64 gives "the picture is 65 x 64 pixels; at a scale of 4
// it must be whole cells of 4 x 4 pixels, 2 to 320 cells wide and 2 to 200 high in mode 13".
std::string sizeRefusal(png_uint_32 widthPx, png_uint_32 heightPx, int scale, std::optional<ScreenMode> mode)
{
    const std::string picture = pictureSize(widthPx, heightPx);
    if (scale == 1)
        return picture + "; a sprite is " + spriteSizesText(mode) + ", a pixel a cell";
    const std::string cell = std::to_string(scale) + " x " + std::to_string(scale);
    return picture + "; at a scale of " + std::to_string(scale) + " it must be whole cells of " + cell + " pixels, " +
           spriteSizesText(mode);
}

std::string sheetSizeRefusal(png_uint_32 widthPx, png_uint_32 heightPx)
{
    return pictureSize(widthPx, heightPx) + ", more than the " + std::to_string(kMaxSheetPixels) +
           " pixels a sheet may have";
}

std::string pixelsRefusal(png_uint_32 widthPx, png_uint_32 heightPx)
{
    return pictureSize(widthPx, heightPx) + ", more than the " + std::to_string(kMaxPicturePixels) +
           " pixels a picture of one sprite may have";
}

// Keeps the sheet's text, if the texts read so far hold it.
void takeSetText(png_structp png, png_infop info, ReadState& state)
{
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    // The first match wins, also across the two calls in decode: a text found before the image
    // data is not replaced by one that follows it.
    for (int i = 0; i < count && !state.hasSetText; ++i)
        if (texts[i].key != nullptr && std::strcmp(texts[i].key, kSheetTextKeyword) == 0) {
            state.hasSetText = true;
            state.setText = texts[i].text != nullptr ? texts[i].text : "";
        }
}

// Returns true with the samples read, or false with state.message or a size refusal
// set. Only records reached through the state are changed here, so the jump leaves
// nothing half-done.
bool decode(png_structp png, png_infop info, ReadState& state)
{
    // Returns 0 when first called. A later libpng error lands here again with a nonzero value, and
    // the caller then releases the structures.
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_set_read_fn(png, &state, readFromMemory);
    // Bounds libpng's own allocations: no ancillary chunk of a sprite picture needs more,
    // and the text of the largest sheet fits.
    png_set_chunk_malloc_max(png, 1024 * 1024);
    // Limits how many ancillary chunks libpng keeps, where the line above limits the memory for
    // one.
    png_set_chunk_cache_max(png, 128);
    // Stops at the start of the image data, so the size checks below know only the texts that
    // stand before it.
    png_read_info(png, info);
    takeSetText(png, info, state);

    state.widthPx = png_get_image_width(png, info);
    state.heightPx = png_get_image_height(png, info);
    const auto scale = static_cast<png_uint_32>(state.scale);
    // libpng itself keeps either side below 2^31.
    const auto pixels = static_cast<unsigned long long>(state.widthPx) * state.heightPx;
    // The scale must be at least 1, as it divides here. At scale 4, 64 x 64 pixels pass as 16 x 16
    // cells, but a width of 65 leaves a remainder of 1 and cannot be one sprite.
    const bool oneSprite =
        state.widthPx % scale == 0 && state.heightPx % scale == 0 &&
        isSpriteSize(state.mode.value_or(ScreenMode::Screen12), static_cast<float>(state.widthPx / scale),
                     static_cast<float>(state.heightPx / scale));
    // The pixel limits are tested before the sample buffer is allocated, so the size a header
    // claims cannot by itself cause a huge allocation.
    if (oneSprite && pixels > kMaxPicturePixels) {
        state.pixelsRefused = true;
        return false;
    }
    // A picture that is not the size of one sprite goes on only if the caller asked for a sheet or
    // the file carries the sheet's text, and then under the sheet's own limit.
    if (!oneSprite) {
        if (state.use != PictureUse::Sheet && !state.hasSetText) {
            state.sizeRefused = true;
            return false;
        }
        if (pixels > kMaxSheetPixels) {
            state.sheetSizeRefused = true;
            return false;
        }
    }

    const png_byte colourType = png_get_color_type(png, info);
    state.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (state.indexed) {
        png_colorp entries = nullptr;
        int count = 0;
        if (!png_get_PLTE(png, info, &entries, &count))
            png_error(png, "a palette image without a palette");
        state.paletteSize = count;
        for (int i = 0; i < count; ++i)
            state.palette[static_cast<std::size_t>(i)] = Rgb{entries[i].red, entries[i].green, entries[i].blue};
        // A tRNS chunk may cover fewer entries than the palette, and the rest are opaque: with one
        // alpha byte for 16 colours, entries 1 to 15 keep 255.
        state.paletteAlpha.fill(255);
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr))
            for (int i = 0; i < alphaCount && i < 256; ++i)
                state.paletteAlpha[static_cast<std::size_t>(i)] = alpha[i];
        // One byte a pixel, whatever the bit depth.
        png_set_packing(png);
    } else {
        // Everything else becomes 8-bit RGBA: low-depth grey widened, a tRNS colour made
        // alpha, 16-bit samples scaled with rounding, grey repeated into RGB.
        png_set_expand(png);
        png_set_scale_16(png);
        if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
            png_set_gray_to_rgb(png);
        // With a tRNS chunk the expansion above already yields an alpha sample. Otherwise an
        // opaque one is added after the colour, so that a pixel takes four bytes either way.
        if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Together with png_read_image this makes interlaced files come out as whole rows. It and the
    // conversions above must be requested before png_read_update_info, which works out the
    // resulting row size.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // readPng finds pixel i at samples[i] or samples[4 * i], which holds only if rows are exactly
    // one or four bytes a pixel, without padding.
    if (rowBytes != state.widthPx * (state.indexed ? 1u : 4u))
        png_error(png, "an unexpected sample layout");
    state.samples.resize(rowBytes * state.heightPx);
    state.rows.resize(state.heightPx);
    for (png_uint_32 y = 0; y < state.heightPx; ++y)
        state.rows[y] = state.samples.data() + y * rowBytes;
    png_read_image(png, state.rows.data());
    // Reads to the end chunk, so a file cut short after its image data is refused too,
    // and takes the texts that follow the image data.
    png_read_end(png, info);
    takeSetText(png, info, state);
    return true;
}

// The grid's picture, with the state's text when it has one.
bool encode(png_structp png, png_infop info, WriteState& state, ScreenMode mode, const ColourGrid& grid, int scale)
{
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_set_write_fn(png, &state, writeToMemory, flushNothing);
    const int columns = grid.columns;
    const int rows = grid.rows;
    png_set_IHDR(png, info, static_cast<png_uint_32>(columns * scale), static_cast<png_uint_32>(rows * scale), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const Palette palette = vgaPalette(mode);
    // The palette has as many entries as the mode has colours: a highest colour of 15 gives 16.
    const int entries = geometryOf(mode).highestColour + 1;
    std::array<png_color, 256> colours{};
    for (int i = 0; i < entries; ++i) {
        const Rgb& c = palette[static_cast<std::size_t>(i)];
        colours[static_cast<std::size_t>(i)] = png_color{c.r, c.g, c.b};
    }
    png_set_PLTE(png, info, colours.data(), entries);
    if (!state.textKey.empty()) {
        // Before the image data, where a reader finds it before the picture's size counts.
        state.textChunk.compression = PNG_TEXT_COMPRESSION_NONE;
        state.textChunk.key = state.textKey.data();
        state.textChunk.text = state.text.data();
        state.textChunk.text_length = state.text.size();
        png_set_text(png, info, &state.textChunk, 1);
    }
    png_write_info(png, info);

    // One picture row, with each cell repeated scale times across and the row then written scale
    // times down. At scale 2 the cells 5, 0, 7 become 5 5 0 0 7 7, written twice.
    state.row.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(scale));
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* colour =
            grid.colours.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
        for (int x = 0; x < columns; ++x)
            std::memset(state.row.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(scale), colour[x],
                        static_cast<std::size_t>(scale));
        for (int i = 0; i < scale; ++i)
            png_write_row(png, state.row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

// The scale, at least 1, serves to judge the size and word a refusal; the pixels are returned
// unscaled, as the file has them.
PictureResult readPng(std::string_view bytes, int scale, PictureUse use, std::optional<ScreenMode> mode)
{
    if (bytes.size() > kMaxPictureFileBytes)
        return FileRefusal{0, "larger than " + std::to_string(kMaxPictureFileBytes / (1024 * 1024)) +
                                  " MiB, which no sprite picture is"};
    // The length is tested first because png_sig_cmp reads eight bytes. Nothing is consumed:
    // libpng starts at offset 0 and reads the signature again.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        return FileRefusal{0, "not a PNG picture"};

    ReadState state;
    state.data = reinterpret_cast<const unsigned char*>(bytes.data());
    state.size = bytes.size();
    state.scale = scale;
    state.use = use;
    state.mode = mode;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError<ReadState>, onWarning);
    if (!png)
        return FileRefusal{0, "out of memory"};
    png_infop info = png_create_info_struct(png);
    const bool decoded = info && decode(png, info, state);
    // Runs whether decoding succeeded or not. What follows needs only the state, which owns its
    // message, samples and text.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!decoded) {
        if (state.sizeRefused)
            return FileRefusal{0, sizeRefusal(state.widthPx, state.heightPx, scale, mode)};
        if (state.pixelsRefused)
            return FileRefusal{0, pixelsRefusal(state.widthPx, state.heightPx)};
        if (state.sheetSizeRefused)
            return FileRefusal{0, sheetSizeRefusal(state.widthPx, state.heightPx)};
        return FileRefusal{0, std::string("a broken PNG picture: ") + state.message};
    }

    Picture picture;
    if (state.hasSetText)
        picture.setText = std::move(state.setText);
    picture.widthPx = static_cast<int>(state.widthPx);
    picture.heightPx = static_cast<int>(state.heightPx);
    picture.pixels.resize(static_cast<std::size_t>(picture.widthPx) * static_cast<std::size_t>(picture.heightPx));
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        PicturePixel& pixel = picture.pixels[i];
        if (state.indexed) {
            const std::uint8_t index = state.samples[i];
            // libpng refuses an index beyond the palette unless it was told to check
            // nothing; a missing entry is black, as decoders show it.
            if (index < state.paletteSize)
                pixel.colour = state.palette[index];
            // Needs no range check, as the table has 256 elements and the index is a byte.
            pixel.alpha = state.paletteAlpha[index];
            pixel.paletteIndex = index;
        } else {
            const std::uint8_t* rgba = &state.samples[4 * i];
            pixel.colour = Rgb{rgba[0], rgba[1], rgba[2]};
            pixel.alpha = rgba[3];
        }
    }
    return picture;
}

namespace {

// The write structure is released before either outcome, so the exception for a failed encode
// leaks nothing of libpng's. The state's bytes are moved out, so a state serves for one picture.
std::string written(ScreenMode mode, const ColourGrid& grid, int scale, WriteState& state)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError<WriteState>, onWarning);
    if (!png)
        throw std::bad_alloc();
    png_infop info = png_create_info_struct(png);
    const bool encoded = info && encode(png, info, state, mode, grid, scale);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!encoded)
        throw std::runtime_error(std::string("cannot make the PNG picture: ") + state.message);
    return std::move(state.bytes);
}

} // namespace

std::string writePng(ScreenMode mode, const Sprite& sprite, int scale)
{
    WriteState state;
    return written(mode, gridOf(sprite), scale, state);
}

// A set of one sprite under the default name is written as a plain picture without the sheet text.
// Under another name, even a single sprite goes through the layout and gets the text.
std::string writeSheet(ScreenMode mode, const SpriteSet& set, int scale, int columns)
{
    if (set.size() == 1 && set.front().name == kFirstSpriteName)
        return writePng(mode, set.front().sprite, scale);
    const SheetLayout layout = layOutSheet(set, columns);
    ColourGrid grid{layout.size.width, layout.size.height, {}};
    // Starts with colour 0 throughout, which is what remains wherever no sprite is copied.
    grid.colours.assign(static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows), 0);
    for (std::size_t i = 0; i < set.size(); ++i) {
        const SheetPlace& place = layout.places[i];
        const ColourGrid cells = gridOf(set[i].sprite);
        // Copies a sprite row by row, as the sheet's rows are longer than the sprite's. On a sheet
        // 40 wide, row 2 of a sprite placed at (18, 0) starts at 2 * 40 + 18 = 98. The layout must
        // keep each sprite inside the sheet, since the copy checks no bounds.
        for (int y = 0; y < cells.rows; ++y)
            std::memcpy(grid.colours.data() + static_cast<std::size_t>(place.y + y) * grid.columns + place.x,
                        cells.colours.data() + static_cast<std::size_t>(y) * cells.columns,
                        static_cast<std::size_t>(cells.columns));
    }
    WriteState state;
    // A key that is not empty is what makes encode write the text chunk; writePng leaves it empty.
    state.textKey = kSheetTextKeyword;
    state.text = sheetText(set);
    return written(mode, grid, scale, state);
}

} // namespace sprite
