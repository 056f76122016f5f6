/*
 * Follows the pictures from their stored text rows to the pixels on the screen. storedFields()
 * splits the rows on its own, which gives loadPictures() an independent reference; the loaded
 * tables are then held to colour rules and drawn through a Console, whose frame is read back pixel
 * by pixel. The tables are indexed [column][row] from 1 and the split rows [row][column] from 0,
 * which is why indices are swapped and shifted between them.
 */
#include "console/console.h"
#include "console/scripted_device.h"
#include "flow/pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sprite {
namespace {

constexpr int kTitleWidth = 55, kTitleHeight = 22, kBannerWidth = 51, kBannerHeight = 5;

// The stored rows split at the commas, without the loader's reader.
std::vector<std::vector<std::string>> storedFields()
{
    std::vector<std::vector<std::string>> rows;
    for (std::string_view row : storedPictureRows()) {
        std::vector<std::string> fields;
        // The braces matter: with round brackets this line would declare a function.
        std::stringstream stream{std::string(row)};
        std::string field;
        // Two commas in a row give an empty field, which the digit check reports. A comma at the
        // very end of a row gives none.
        while (std::getline(stream, field, ','))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

TEST(StoredPictures, AreOneSequenceOf1720IndicesIn32Rows)
{
    const auto rows = storedFields();
    ASSERT_EQ(rows.size(), 32u);
    std::size_t total = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].size(), r < 22 ? 55u : 51u) << "row " << r + 1;
        for (const std::string& field : rows[r]) {
            // The order protects std::stoi, which throws on text without a number. The empty check
            // is needed as well, because find_first_not_of also returns npos for an empty string.
            EXPECT_TRUE(!field.empty() && field.find_first_not_of("0123456789") == std::string::npos &&
                        std::stoi(field) <= 255)
                << "row " << r + 1 << ": \"" << field << "\"";
        }
        total += rows[r].size();
    }
    // 22 rows of 55 make 1210, and two banners of 5 rows of 51 add 510.
    EXPECT_EQ(total, 1720u);
}

TEST(StoredPictures, AreConsumedAsTitleThenLowerBannerThenUpperBanner)
{
    const auto rows = storedFields();
    const Pictures pictures = loadPictures();
    for (int y = 1; y <= kTitleHeight; ++y)
        for (int x = 1; x <= kTitleWidth; ++x)
            ASSERT_EQ(pictures.titlePicture[x][y], std::stof(rows[y - 1][x - 1])) << x << "," << y;
    for (int y = 1; y <= kBannerHeight; ++y)
        for (int x = 1; x <= kBannerWidth; ++x) {
            // Rows 0 to 21 are the title, so y = 1 to 5 reads rows 22 to 26 for the lower banner
            // and, in the next line, 27 to 31 for the upper one.
            ASSERT_EQ(pictures.bannerLower[x][y], std::stof(rows[21 + y][x - 1])) << x << "," << y;
            ASSERT_EQ(pictures.bannerUpper[x][y], std::stof(rows[26 + y][x - 1])) << x << "," << y;
        }
    // The index-0 row and column are never filled.
    for (int i = 0; i <= kTitleWidth; ++i)
        EXPECT_EQ(pictures.titlePicture[i][0], 0.0f);
    for (int i = 0; i <= kTitleHeight; ++i)
        EXPECT_EQ(pictures.titlePicture[0][i], 0.0f);
    for (int i = 0; i <= kBannerWidth; ++i)
        EXPECT_EQ(pictures.bannerUpper[i][0] + pictures.bannerLower[i][0], 0.0f);
    for (int i = 0; i <= kBannerHeight; ++i)
        EXPECT_EQ(pictures.bannerUpper[0][i] + pictures.bannerLower[0][i], 0.0f);
}

// Each pixel row of the lettering has its own colour: two ramps, 126 to 134 and 167 to
// 175, with blank rows between and below and blank columns 52 to 55.
TEST(StoredPictures, TitleRowsFollowTheTwoColourRamps)
{
    const Pictures pictures = loadPictures();
    for (int y = 1; y <= kTitleHeight; ++y) {
        // Row 1 gives 126 and row 12 gives 167. Rows 10, 11, 21 and 22 give 0, so a lit pixel
        // there fails the comparison below.
        const float rowColour = y <= 9 ? 125.0f + y : (y >= 12 && y <= 20) ? 155.0f + y : 0.0f;
        int lit = 0;
        for (int x = 1; x <= kTitleWidth; ++x) {
            const float value = pictures.titlePicture[x][y];
            if (value == 0)
                continue;
            ++lit;
            EXPECT_EQ(value, rowColour) << "column " << x << ", row " << y;
            EXPECT_LE(x, 51) << "row " << y;
        }
        // A lettering row without a lit pixel would meet the rule without showing it.
        if (rowColour != 0) {
            EXPECT_GT(lit, 0) << "row " << y;
        }
    }
}

// Both ends are included and columns count from 1, so {31, 31, 160} is one column wide.
struct Band {
    int first, last, colour;
};

// Every column outside the bands is blank; inside a band every lit pixel has the band's
// colour. A band may be blank, like the gaps between glyphs.
void expectBands(const std::array<std::array<float, 6>, 52>& banner, const std::vector<Band>& bands, const char* name)
{
    for (int x = 1; x <= kBannerWidth; ++x) {
        // A column in no band keeps 0, which no lit pixel can equal. Column 3 of the lower banner,
        // between 1-2 and 4-6, is such a gap.
        int colour = 0;
        for (const Band& band : bands)
            if (x >= band.first && x <= band.last)
                colour = band.colour;
        for (int y = 1; y <= kBannerHeight; ++y) {
            const float value = banner[x][y];
            if (value != 0) {
                EXPECT_EQ(value, static_cast<float>(colour)) << name << ": column " << x << ", row " << y;
            }
        }
    }
}

TEST(StoredPictures, BannersKeepToTheirColumnBandsAndColours)
{
    const Pictures pictures = loadPictures();
    expectBands(pictures.bannerLower, {{1, 2, 152}, {4, 6, 153}, {8, 29, 154}, {31, 40, 155}, {42, 49, 156}},
                "lower banner");
    expectBands(pictures.bannerUpper,
                {{1, 2, 152},
                 {4, 6, 153},
                 {8, 10, 154},
                 {12, 14, 155},
                 {16, 18, 156},
                 {20, 21, 157},
                 {23, 25, 158},
                 {27, 29, 159},
                 {31, 31, 160},
                 {33, 35, 161},
                 {37, 38, 162},
                 {42, 44, 174},
                 {46, 48, 174}},
                "upper banner");
}

class PictureDrawing : public ::testing::TestWithParam<ScreenMode> {
protected:
    // The device is declared before the console built on it, so it is constructed first and
    // destroyed last.
    ScriptedDevice device;
    Console console{device};
    Pictures pictures = loadPictures();

    // A screen covered in colour 3, so every pixel that drawing touches shows.
    void startCovered()
    {
        console.setMode(ScreenMode::Screen13);
        console.setMode(GetParam());
        // The box reaches past every pixel the tests read, which end at x = 312 and y = 121.
        console.fillBox(0, 0, 319, 199, 3);
    }
    // The colour a table entry shows in the current mode.
    int shown(float value) const { return std::min(static_cast<int>(value), console.geometry().highestColour); }
};

TEST_P(PictureDrawing, TitlePictureIsOpaqueAtItsPlace)
{
    startCovered();
    drawTitlePicture(console, pictures);
    const Frame& frame = console.frame();
    std::set<int> colours;
    // The loops go one pixel beyond the picture on each side, and that border must still be 3.
    // Inside, blank entries must show 0 and not the cover, which is what makes the picture opaque.
    // Pixel (123, 99) is entry [1][1].
    for (int y = 98; y <= 121; ++y)
        for (int x = 122; x <= 178; ++x) {
            const bool inside = x >= 123 && x <= 177 && y >= 99 && y <= 120;
            const int expected = inside ? shown(pictures.titlePicture[x - 122][y - 98]) : 3;
            ASSERT_EQ(frame.at(x, y), expected) << "pixel (" << x << ", " << y << ")";
            if (inside)
                colours.insert(frame.at(x, y));
        }
    // Screen12 stops at colour 15, so the ramps from 126 up all collapse into it and only blank
    // and lit remain.
    if (GetParam() == ScreenMode::Screen12)
        EXPECT_EQ(colours, (std::set<int>{0, 15}));
    else
        EXPECT_GT(colours.size(), 10u);
}

TEST_P(PictureDrawing, BannersSitAboveEachOtherAndLeaveRowsZeroAndSixAlone)
{
    startCovered();
    drawBanners(console, pictures);
    const Frame& frame = console.frame();
    for (int y = 0; y <= 12; ++y)
        for (int x = 260; x <= 312; ++x) {
            // Rows 0, 6 and 12 and columns 260 and 312 keep this value. The lower banner's first
            // row is at y = 7, hence y - 6.
            int expected = 3;
            if (x >= 261 && x <= 311 && y >= 1 && y <= 5)
                expected = shown(pictures.bannerUpper[x - 260][y]);
            else if (x >= 261 && x <= 311 && y >= 7 && y <= 11)
                expected = shown(pictures.bannerLower[x - 260][y - 6]);
            ASSERT_EQ(frame.at(x, y), expected) << "pixel (" << x << ", " << y << ")";
        }
}

// The lambda ends each test's name with its mode instead of a bare number, so a failure tells
// which mode broke.
INSTANTIATE_TEST_SUITE_P(BothModes, PictureDrawing, ::testing::Values(ScreenMode::Screen13, ScreenMode::Screen12),
                         [](const auto& info) { return info.param == ScreenMode::Screen13 ? "Screen13" : "Screen12"; });

} // namespace
} // namespace sprite
