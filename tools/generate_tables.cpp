// Writes the code page 437 glyphs in 8 x 8 and 8 x 16 and the VGA default palette, taken
// from files of Debian packages, into two files of a source directory, one per source and
// licence, each with its notice at the top:
//
//   vga_bios_tables.cpp  8 x 8 glyphs and palette, from the VGA BIOS image of package seabios
//   font_8x16_table.cpp  8 x 16 glyphs, from the IBM VGA 8x16 outline font of package
//                        fonts-pc, rendered with FreeType
//
// The program itself only compiles the generated files, so neither package nor FreeType is
// needed to build it. Run it through `make tables`.

#include "console/code_page_437.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kVgaBiosPath = "/usr/share/seabios/vgabios-stdvga.bin";
constexpr const char* kVgaBiosPackage = "seabios";
constexpr const char* kFontPath = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";
constexpr const char* kFontPackage = "fonts-pc";
constexpr const char* kFreeTypePackage = "libfreetype-dev";

constexpr std::size_t kGlyphCount = 256;
constexpr std::size_t kFont8x8Bytes = kGlyphCount * 8;
constexpr std::size_t kPaletteBytes = 256 * 3;
constexpr int kCellWidthPx = 8;
constexpr int kCellHeightPx = 16;
constexpr int kPixelsPerEm = 16;

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// The font draws the standard code points of these Greek and mathematical letters in
// their proper Unicode shapes and keeps the ROM's own shapes at these look-alikes, so the
// ROM glyphs are taken from there.
struct RomShapeOverride {
    int code;
    char32_t codePoint;
};
constexpr std::array<RomShapeOverride, 11> kRomShapeOverrides = {{
    {0xE0, 0x0251},
    {0xE2, 0x1D26},
    {0xE3, 0x1D28},
    {0xE4, 0x2211},
    {0xE5, 0x01A1},
    {0xE7, 0x1D1B},
    {0xE8, 0x0278},
    {0xE9, 0x03F4},
    {0xEA, 0x2126},
    {0xED, 0x2205},
    {0xEE, 0x2208},
}};

char32_t codePointFor(int code)
{
    for (const RomShapeOverride& o : kRomShapeOverrides)
        if (o.code == code)
            return o.codePoint;
    return sprite::kCp437ToUnicode[static_cast<std::size_t>(code)];
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Finds the one offset in `image` where a table of `size` bytes satisfies `fits`. Zero or
// several matches mean the image is not laid out as expected, and guessing would risk
// committing the wrong table.
template <typename Predicate>
std::size_t findUniqueTable(const Bytes& image, std::size_t size, const char* what, Predicate fits)
{
    std::optional<std::size_t> found;
    for (std::size_t offset = 0; offset + size <= image.size(); ++offset) {
        if (!fits(&image[offset]))
            continue;
        if (found)
            fail(std::string("more than one candidate for the ") + what + " in the VGA BIOS image");
        found = offset;
    }
    if (!found)
        fail(std::string("no candidate for the ") + what + " in the VGA BIOS image");
    return *found;
}

bool glyphIs(const std::uint8_t* table, int code, std::array<std::uint8_t, 8> rows)
{
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (table[static_cast<std::size_t>(code) * 8 + r] != rows[r])
            return false;
    return true;
}

// The 8 x 8 table is told apart from the BIOS's 8 x 14 and 8 x 16 fonts (and from any other
// bytes) by glyphs whose 8 x 8 ROM shapes are well known: blanks at 0, 32 and 255, the solid
// block at 219 and the letter A.
bool looksLikeFont8x8(const std::uint8_t* table)
{
    constexpr std::array<std::uint8_t, 8> blank{};
    constexpr std::array<std::uint8_t, 8> solid{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    constexpr std::array<std::uint8_t, 8> letterA{0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
    return glyphIs(table, 'A', letterA) && glyphIs(table, 0, blank) && glyphIs(table, ' ', blank) &&
           glyphIs(table, 255, blank) && glyphIs(table, 219, solid);
}

// The default palette has a known structure: 6-bit values throughout; the 16 PC colours
// first (each of red, green and blue is 42 when its bit is set, plus 21 for the bright bit,
// except that colour 6 is brown, not dark yellow); a grey ramp from 0 to 63 at 16 to 31; and
// 248 to 255 left at 0. The BIOS's 64-entry CGA and EGA palettes fail the ramp test.
bool looksLikeDefaultPalette(const std::uint8_t* table)
{
    for (std::size_t i = 0; i < kPaletteBytes; ++i)
        if (table[i] > 63)
            return false;
    for (int i = 0; i < 16; ++i) {
        const int bright = (i & 8) ? 21 : 0;
        const int red = ((i & 4) ? 42 : 0) + bright;
        const int green = (i == 6) ? 21 : ((i & 2) ? 42 : 0) + bright;
        const int blue = ((i & 1) ? 42 : 0) + bright;
        if (table[i * 3] != red || table[i * 3 + 1] != green || table[i * 3 + 2] != blue)
            return false;
    }
    int previousGrey = -1;
    for (int i = 16; i < 32; ++i) {
        const int grey = table[i * 3];
        if (table[i * 3 + 1] != grey || table[i * 3 + 2] != grey || grey <= previousGrey)
            return false;
        previousGrey = grey;
    }
    if (table[16 * 3] != 0 || table[31 * 3] != 63)
        return false;
    for (std::size_t i = 248 * 3; i < kPaletteBytes; ++i)
        if (table[i] != 0)
            return false;
    return true;
}

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary()
    {
        if (FT_Init_FreeType(&library) != 0)
            fail("cannot initialise FreeType");
    }
    ~FreeTypeLibrary() { FT_Done_FreeType(library); }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

struct FreeTypeFace {
    FT_Face face = nullptr;
    FreeTypeFace(FT_Library library, const char* path)
    {
        if (FT_New_Face(library, path, 0, &face) != 0)
            fail(std::string("cannot open the font ") + path);
    }
    ~FreeTypeFace() { FT_Done_Face(face); }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
};

std::string freeTypeVersion(FT_Library library)
{
    FT_Int major = 0;
    FT_Int minor = 0;
    FT_Int patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// The font is a pixel font whose pixels are 100-unit squares on a 1,600-unit em, so at 16
// pixels per em every pixel edge falls on a pixel boundary and unhinted monochrome rendering
// reproduces the bitmap exactly. The cell's top is the ascender, which puts the baseline at
// the same row for every glyph.
Bytes renderFont8x16(FT_Library library)
{
    FreeTypeFace font(library, kFontPath);
    FT_Face face = font.face;
    if (FT_Set_Pixel_Sizes(face, 0, kPixelsPerEm) != 0)
        fail("cannot set the font to 16 pixels per em");
    if (face->units_per_EM % kPixelsPerEm != 0)
        fail("the font's em is not a whole number of 16ths");
    const int unitsPerPixel = face->units_per_EM / kPixelsPerEm;
    if (face->ascender % unitsPerPixel != 0 || face->ascender - face->descender != face->units_per_EM)
        fail("the font's ascender and descender do not span exactly one 16-pixel cell");
    const int baselineRow = face->ascender / unitsPerPixel;

    Bytes glyphs(kGlyphCount * kCellHeightPx, 0);
    for (int code = 0; code < static_cast<int>(kGlyphCount); ++code) {
        const char32_t codePoint = codePointFor(code);
        if (codePoint == 0)
            continue;
        const FT_UInt index = FT_Get_Char_Index(face, codePoint);
        if (index == 0) {
            std::ostringstream message;
            message << "the font has no glyph for U+" << std::hex << std::uppercase << static_cast<unsigned>(codePoint)
                    << " (code " << std::dec << code << ")";
            fail(message.str());
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_HINTING) != 0)
            fail("cannot render glyph " + std::to_string(code));
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
            fail("glyph " + std::to_string(code) + " did not render as a monochrome bitmap");
        for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
            const std::uint8_t* row = bitmap.buffer + y * bitmap.pitch;
            for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
                if (!(row[x / 8] & (0x80 >> (x % 8))))
                    continue;
                const int cellRow = baselineRow - slot->bitmap_top + y;
                const int cellColumn = slot->bitmap_left + x;
                if (cellRow < 0 || cellRow >= kCellHeightPx || cellColumn < 0 || cellColumn >= kCellWidthPx)
                    fail("glyph " + std::to_string(code) + " has a pixel outside its 8 x 16 cell");
                glyphs[static_cast<std::size_t>(code * kCellHeightPx + cellRow)] |=
                    static_cast<std::uint8_t>(0x80 >> cellColumn);
            }
        }
    }
    return glyphs;
}

// The header names the exact package versions so that a later regeneration can tell
// whether a difference comes from a new package.
std::string installedVersion(const std::string& package)
{
    const std::string command = "dpkg-query -W -f='${Version}' " + package + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        fail("cannot run dpkg-query");
    std::string version;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        version += buffer.data();
    if (pclose(pipe) != 0 || version.empty())
        fail("package " + package + " is not installed (run scripts/install-deps --generator)");
    return version;
}

std::string hexByte(std::uint8_t value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[value >> 4] + digits[value & 15];
}

std::string codeLabel(int code)
{
    std::string label = hexByte(static_cast<std::uint8_t>(code));
    if (code > 32 && code < 127)
        label += std::string(" '") + static_cast<char>(code) + "'";
    return label;
}

void writeGlyphTable(std::ostream& out, const char* name, const Bytes& glyphs, int rowsPerGlyph)
{
    out << "const std::array<std::uint8_t, 256 * " << rowsPerGlyph << "> " << name << " = {{\n";
    for (int code = 0; code < static_cast<int>(kGlyphCount); ++code) {
        out << "   ";
        for (int r = 0; r < rowsPerGlyph; ++r)
            out << ' ' << hexByte(glyphs[static_cast<std::size_t>(code * rowsPerGlyph + r)]) << ',';
        out << " // " << codeLabel(code) << '\n';
    }
    out << "}};\n";
}

void writePalette(std::ostream& out, const Bytes& palette)
{
    out << "const std::array<std::uint8_t, 256 * 3> kVgaPalette6Bit = {{\n";
    for (std::size_t i = 0; i < 256; ++i) {
        out << "   ";
        for (std::size_t c = 0; c < 3; ++c) {
            const std::string value = std::to_string(palette[i * 3 + c]);
            out << std::string(3 - value.size(), ' ') << value << ',';
        }
        out << " // " << i << '\n';
    }
    out << "}};\n";
}

constexpr const char* kVgaBiosFile = "vga_bios_tables.cpp";
constexpr const char* kFont8x16File = "font_8x16_table.cpp";

// Every generated file starts with its licence notice, then the same include and namespace.
std::string generatedFile(const std::string& notice, const std::string& tables)
{
    return notice +
           "\n"
           "#include \"console/font_tables.h\"\n"
           "\n"
           "namespace sprite {\n"
           "\n" +
           tables + "\n} // namespace sprite\n";
}

std::string vgaBiosFile(const Bytes& font8x8, const Bytes& palette)
{
    std::ostringstream notice;
    notice << "// SPDX-License-Identifier: LGPL-3.0-only\n"
              "//\n"
              "// kGlyphs8x8 and kVgaPalette6Bit, copied from the VGA BIOS image\n"
              "//   "
           << kVgaBiosPath
           << "\n"
              "// of the Debian package "
           << kVgaBiosPackage << ' ' << installedVersion(kVgaBiosPackage)
           << ", where they are found by their content.\n"
              "//\n"
              "// SeaBIOS's VGA BIOS: Copyright (C) 2001-2008 the LGPL VGABios developers Team,\n"
              "// Copyright (C) 2009 Kevin O'Connor, and the others named in docs/licences.md.\n"
              "// The palette comes from vgasrc/vgatables.c, distributed under the GNU Lesser\n"
              "// General Public License version 3; the font from vgasrc/vgafonts.c, which is in\n"
              "// the public domain. This file is distributed under the same licence (LGPL v3).\n"
              "//\n"
              "// Generated by tools/generate_tables; do not edit by hand. Regenerate with\n"
              "// `make tables`.\n";
    std::ostringstream tables;
    writeGlyphTable(tables, "kGlyphs8x8", font8x8, 8);
    tables << '\n';
    writePalette(tables, palette);
    return generatedFile(notice.str(), tables.str());
}

std::string font8x16File(const Bytes& font8x16, const std::string& freeType)
{
    std::ostringstream notice;
    notice << "// SPDX-License-Identifier: CC-BY-SA-4.0\n"
              "//\n"
              "// kGlyphs8x16, rendered at 16 pixels per em from the font\n"
              "//   "
           << kFontPath
           << "\n"
              "// of the Debian package "
           << kFontPackage << ' ' << installedVersion(kFontPackage) << ", with FreeType " << freeType
           << "\n"
              "// ("
           << kFreeTypePackage << ' ' << installedVersion(kFreeTypePackage)
           << "), each code mapped to Unicode through code page 437.\n"
              "//\n"
              "// The font: Px_IBM_VGA8 of the Ultimate Oldschool PC Font Pack, Copyright 2015-2016\n"
              "// VileR, licensed under the Creative Commons Attribution-ShareAlike 4.0\n"
              "// International licence, https://creativecommons.org/licenses/by-sa/4.0/.\n"
              "// Changes made: the outline font is rasterised into 256 monochrome 8 x 16 bitmaps\n"
              "// in code page 437 order. This table is shared under the same licence, as is,\n"
              "// without warranties.\n"
              "//\n"
              "// Generated by tools/generate_tables; do not edit by hand. Regenerate with\n"
              "// `make tables`.\n";
    std::ostringstream tables;
    writeGlyphTable(tables, "kGlyphs8x16", font8x16, 16);
    return generatedFile(notice.str(), tables.str());
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    file.close();
    if (!file)
        fail("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: generate_tables <output directory>\n";
        return 2;
    }
    try {
        const Bytes image = readFile(kVgaBiosPath);
        const std::size_t fontOffset = findUniqueTable(image, kFont8x8Bytes, "8 x 8 font", looksLikeFont8x8);
        const std::size_t paletteOffset =
            findUniqueTable(image, kPaletteBytes, "default palette", looksLikeDefaultPalette);
        const auto fontStart = image.begin() + static_cast<std::ptrdiff_t>(fontOffset);
        const auto paletteStart = image.begin() + static_cast<std::ptrdiff_t>(paletteOffset);
        const Bytes font8x8(fontStart, fontStart + static_cast<std::ptrdiff_t>(kFont8x8Bytes));
        const Bytes palette(paletteStart, paletteStart + static_cast<std::ptrdiff_t>(kPaletteBytes));

        FreeTypeLibrary freeType;
        const Bytes font8x16 = renderFont8x16(freeType.library);

        const std::string directory = std::string(argv[1]) + "/";
        writeFile(directory + kVgaBiosFile, vgaBiosFile(font8x8, palette));
        writeFile(directory + kFont8x16File, font8x16File(font8x16, freeTypeVersion(freeType.library)));
        std::cout << "generate_tables: 8 x 8 font at offset " << fontOffset << ", palette at offset " << paletteOffset
                  << " of the VGA BIOS image; wrote " << directory << kVgaBiosFile << " and " << directory
                  << kFont8x16File << '\n';
    } catch (const std::exception& e) {
        std::cerr << "generate_tables: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
