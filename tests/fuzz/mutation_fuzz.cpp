// Seeded mutation fuzzing of the sprite file readers, built with AddressSanitizer and
// UndefinedBehaviorSanitizer. It starts from real files, exported BASIC files and PNG
// pictures as the program and other programs write them, and feeds the readers mutants of
// them: flipped bits, bytes changed, inserted, removed and repeated, numbers swapped for
// edge values, files cut short and spliced. PNG mutants get their chunk checksums made
// right again half of the time, so that libpng looks past them into the data.
//
//   sprite_file_fuzz [--seconds=T] [--runs=N] [--base-seed=B] [--seed=S]
//
// Every input comes from a seed that a failure prints; --seed=S feeds that one input
// again and writes it to fuzz-input-0xS.bin in the current directory.

#include "export/export_writer.h"
#include "export/png_picture.h"
#include "fuzz/sprite_file_target.h"

#include <png.h>
#include <zlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace sprite::fuzz {
namespace {

// The note is kept ready in static memory, so that a dying process has nothing to format or
// allocate. The first text covers a stop before any input has been chosen.
char g_note[160] = "sprite_file_fuzz: stopped before the first input\n";
// Read inside a signal handler, hence the volatile sig_atomic_t.
volatile std::sig_atomic_t g_noteLength = static_cast<std::sig_atomic_t>(std::strlen(g_note));

// Call this before the input is used, since the note must already be right when the process stops.
// Both seeds are padded to 16 hex digits, which makes the text 116 characters long. A text of 160
// or more would need a larger buffer, because snprintf returns the full length even when it cuts
// the text.
void setNote(std::uint64_t seed)
{
    g_noteLength = std::snprintf(g_note, sizeof g_note,
                                 "sprite_file_fuzz: the input that stopped here has seed 0x%016llx; "
                                 "repeat it with --seed=0x%016llx\n",
                                 static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
}

// Uses only write, which is allowed in a signal handler; printf is not. The result is tested only
// to use it, as nothing more can be done if writing fails.
void writeNote() noexcept
{
    if (::write(STDERR_FILENO, g_note, static_cast<std::size_t>(g_noteLength)) < 0) {
    }
}

// Prints the seed, then restores the default action and raises the signal again, so that the
// process still ends by SIGABRT and whoever started it sees a crash.
extern "C" void onAbort(int)
{
    writeNote();
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

Sprite randomSprite(std::mt19937_64& random, ScreenMode mode, int width, int height)
{
    Sprite sprite = Sprite::create(static_cast<float>(width), static_cast<float>(height));
    // Both ends are included, so the highest colour of the mode occurs too. Cells count from 1, as
    // the loops below do.
    std::uniform_int_distribution<int> colour(0, geometryOf(mode).highestColour);
    for (int y = 1; y <= height; ++y)
        for (int x = 1; x <= width; ++x)
            sprite.setCell(static_cast<float>(x), static_cast<float>(y), static_cast<float>(colour(random)));
    return sprite;
}

// The search goes on behind the text just put in, so a replacement that contains the searched text
// is not replaced again. The searched text must not be empty: it would match at every step and the
// loop would not end.
std::string replacedAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A picture as another program might write it, through libpng's simple interface.
std::string otherProgramsPng(std::mt19937_64& random, png_uint_32 format, int widthPx, int heightPx)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(widthPx);
    image.height = static_cast<png_uint_32>(heightPx);
    image.format = format;
    // The size is in bytes and depends on the format: 5 by 4 pixels of RGB take 60, while the
    // linear format has two bytes a component, so 6 by 6 pixels of four components take 288.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    for (auto& p : pixels)
        p = static_cast<std::uint8_t>(random());
    png_alloc_size_t size = 0;
    // With no buffer the call only works out the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

std::vector<std::string> seedFiles()
{
    // A fixed seed, so that each run starts from the same files. Mutants are picked and spliced
    // from this list, so changing its order, its length or the draws made here changes the input
    // that a printed seed stands for.
    std::mt19937_64 random(1);
    std::vector<std::string> files;
    const struct {
        ScreenMode mode;
        int width, height;
    } sprites[] = {
        {ScreenMode::Screen13, 3, 2},  {ScreenMode::Screen13, 55, 22}, {ScreenMode::Screen12, 2, 2},
        {ScreenMode::Screen12, 17, 9}, {ScreenMode::Screen13, 8, 21},
    };
    for (const auto& s : sprites) {
        const Sprite sprite = randomSprite(random, s.mode, s.width, s.height);
        const std::string saved = ExportWriter(s.mode, sprite).text();
        files.push_back(saved);
        // The same sprite as a person might type it, with plain line feeds and no blanks round the
        // commas.
        files.push_back(replacedAll(replacedAll(saved, "\r\n", "\n"), " , ", ","));
        files.push_back(writePng(s.mode, sprite));
        files.push_back(writePng(s.mode, sprite, 3));
    }
    // Colour without alpha, colour with alpha, grey with alpha and 16 bit components: the readers
    // have to cope with forms other than the one writePng gives.
    files.push_back(otherProgramsPng(random, PNG_FORMAT_RGB, 5, 4));
    files.push_back(otherProgramsPng(random, PNG_FORMAT_RGBA, 7, 3));
    files.push_back(otherProgramsPng(random, PNG_FORMAT_GA, 4, 4));
    files.push_back(otherProgramsPng(random, PNG_FORMAT_LINEAR_RGB_ALPHA, 6, 6));
    return files;
}

// Walks the chunks and writes each one's checksum anew.
void fixChunkChecksums(std::string& bytes)
{
    // The chunks start after the 8 byte PNG signature.
    std::size_t at = 8;
    // A chunk is a 4 byte length, a 4 byte type, the data and a 4 byte checksum, so even an empty
    // one takes 12 bytes.
    while (at + 12 <= bytes.size()) {
        const auto byte = [&](std::size_t i) {
            // Going through uint8_t first keeps a byte such as 0xFF from being widened as a
            // negative char and setting all the higher bits.
            return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i]));
        };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        // A mutated length may point past the end. The walk stops there and leaves the rest as it
        // is. The loop condition keeps this subtraction from wrapping.
        if (length > bytes.size() - at - 12)
            return;
        // The checksum covers the type and the data but not the length field, hence the start at +
        // 4 and the 4 extra bytes. It is stored highest byte first.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4);
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + length + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
        at += 12 + length;
    }
}

// Builds one input from the seed alone: picks a file, applies one to four random changes and, for
// some PNG files, repairs the checksums. A new case, a longer table or one more draw changes what
// existing seeds produce.
std::string mutant(std::uint64_t seed, const std::vector<std::string>& seeds)
{
    std::mt19937_64 random(seed);
    // Gives 0 to n - 1, and 0 for n = 0, so an empty file causes no division by zero.
    const auto below = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
    std::string bytes = seeds[below(seeds.size())];
    // Decided before the changes, so a picture whose signature is damaged later still counts as
    // PNG.
    const bool png = bytes.starts_with("\x89PNG");
    // Values on both sides of a limit, such as 15 and 16, 255 and 256, 55 and 56 or 22 and 23, and
    // forms a number parser may trip over: empty, signed, fractional, hexadecimal and far too
    // long.
    static const char* const kNumbers[] = {"256", "-1", "0",   "15",  "16", "255", "99999999999999999999",
                                           "1e3", "",   "2",   "55",  "56", "22",  "23",
                                           "+0",  "-0", "7.5", "0x1F"};
    // A list of single characters gets no terminator, so sizeof is exactly the number of choices.
    static const char kBytes[] = {'\0', '\n', '\r', ',', '\'', '(', ')', ' ', '\x1A', '\xFF', '9', '-'};

    const int count = 1 + static_cast<int>(below(4));
    for (int m = 0; m < count; ++m) {
        // May equal the length, which insert, erase and resize accept as the end. The cases that
        // index a byte take the remainder and skip an empty string.
        const std::size_t at = below(bytes.size() + 1);
        switch (below(9)) {
        case 0:
            if (!bytes.empty())
                bytes[at % bytes.size()] ^= static_cast<char>(1 << below(8));
            break;
        case 1:
            if (!bytes.empty())
                bytes[at % bytes.size()] = kBytes[below(sizeof kBytes)];
            break;
        case 2: {
            std::string inserted(1 + below(8), '\0');
            for (char& c : inserted)
                c = static_cast<char>(random());
            bytes.insert(at, inserted);
            break;
        }
        case 3: bytes.erase(at, 1 + below(64)); break;
        case 4: {
            const std::string piece = bytes.substr(below(bytes.size() + 1), 1 + below(400));
            bytes.insert(below(bytes.size() + 1), piece);
            break;
        }
        case 5: bytes.resize(at); break;
        case 6: {
            // The head of one file joined to the tail of another, which may be of the other kind:
            // a PNG beginning can run into BASIC text.
            const std::string& other = seeds[below(seeds.size())];
            bytes = bytes.substr(0, at) + other.substr(below(other.size() + 1));
            break;
        }
        case 7: {
            // A number swapped for an edge value, where the text has digits.
            const std::size_t digit = bytes.find_first_of("0123456789", at);
            if (digit == std::string::npos)
                break;
            // The run is replaced from the digit found, which may lie inside a number: 255 entered
            // at its second digit and given 16 becomes 216.
            const std::size_t end = bytes.find_first_not_of("0123456789", digit);
            bytes.replace(digit, (end == std::string::npos ? bytes.size() : end) - digit,
                          kNumbers[below(std::size(kNumbers))]);
            break;
        }
        case 8:
            // A line or a piece repeated many times: long lines and long files.
            bytes.insert(at, std::string(1 + below(2000), kBytes[below(sizeof kBytes)]));
            break;
        }
    }
    // Done last, since a change made afterwards would spoil the checksums again.
    if (png && random() % 2 == 0)
        fixChunkChecksums(bytes);
    return bytes;
}

// The name includes its equals sign, and the value starts right behind it. Base 0 lets strtoull
// take decimal or 0x numbers, so a seed can be pasted as it was printed.
std::optional<std::uint64_t> numberOption(const char* argument, const char* name)
{
    const std::size_t length = std::strlen(name);
    if (std::strncmp(argument, name, length) != 0)
        return std::nullopt;
    return std::strtoull(argument + length, nullptr, 0);
}

} // namespace
} // namespace sprite::fuzz

int main(int argc, char** argv)
{
    using namespace sprite::fuzz;
    double seconds = 10;
    std::optional<std::uint64_t> runs;
    std::optional<std::uint64_t> only;
    std::uint64_t baseSeed = std::random_device{}();
    // Read before the arguments, so that --seconds overrides the environment.
    if (const char* env = std::getenv("FUZZ_SECONDS"))
        seconds = std::atof(env);
    for (int i = 1; i < argc; ++i) {
        if (auto v = numberOption(argv[i], "--runs="))
            runs = v;
        else if (auto s = numberOption(argv[i], "--seed="))
            only = s;
        else if (auto b = numberOption(argv[i], "--base-seed="))
            baseSeed = *b;
        else if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            seconds = std::atof(argv[i] + 10);
        else {
            std::fprintf(stderr, "usage: %s [--seconds=T] [--runs=N] [--base-seed=B] [--seed=S]\n", argv[0]);
            return 2;
        }
    }

    std::signal(SIGABRT, onAbort);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer can end the process without SIGABRT, so the note needs this second way out.
    __sanitizer_set_death_callback([] { writeNote(); });
#endif
    const std::vector<std::string> seeds = seedFiles();
    // The unchanged files go first: a reader that fails on one of them stops the run before any
    // mutant is made.
    for (const std::string& file : seeds) {
        setNote(0);
        readSpriteFiles(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    }

    if (only) {
        const std::string input = mutant(*only, seeds);
        char name[64];
        std::snprintf(name, sizeof name, "fuzz-input-0x%llx.bin", static_cast<unsigned long long>(*only));
        // Written before the input is read, so the file is there even if the reader crashes. The
        // temporary stream is closed at the end of this statement.
        std::ofstream(name, std::ios::binary) << input;
        std::printf("sprite_file_fuzz: input of seed 0x%016llx (%zu bytes) written to %s\n",
                    static_cast<unsigned long long>(*only), input.size(), name);
        setNote(*only);
        readSpriteFiles(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        std::printf("sprite_file_fuzz: read without a fault\n");
        return 0;
    }

    std::printf("sprite_file_fuzz: base seed 0x%016llx, %zu seed files\n", static_cast<unsigned long long>(baseSeed),
                seeds.size());
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t done = 0;
    std::uint64_t basicAccepted = 0;
    std::uint64_t picturesAccepted = 0;
    for (;; ++done) {
        // A run count replaces the time limit altogether, and --runs=0 reads no mutants. The
        // steady clock keeps changes to the system time from affecting the limit.
        if (runs ? done >= *runs
                 : std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
            break;
        // Consecutive seeds from a random base, so a failing seed repeats on its own.
        const std::uint64_t seed = baseSeed + done;
        // Set before the mutant is made, so a fault in making it is reported with its seed as
        // well.
        setNote(seed);
        const std::string input = mutant(seed, seeds);
        // The result holds one bit for each kind of file accepted. The totals show how many
        // mutants stayed valid enough to be taken.
        const int accepted = readSpriteFiles(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        basicAccepted += (accepted & kBasicAccepted) != 0;
        picturesAccepted += (accepted & kPictureAccepted) != 0;
    }
    std::printf("sprite_file_fuzz: %llu inputs read without a fault; %llu taken as BASIC files, %llu as pictures\n",
                static_cast<unsigned long long>(done), static_cast<unsigned long long>(basicAccepted),
                static_cast<unsigned long long>(picturesAccepted));
    return 0;
}
