// The random-key soak: many whole runs of the program, built with AddressSanitizer and
// UndefinedBehaviorSanitizer, each checked against the soak's model. Every run comes from
// a seed that the failure report prints; --seed=S runs that one again.
//
//   soak_tests [--seconds=T] [--runs=N] [--base-seed=B] [--seed=S] [--verbose]
//
// Without --seconds or --runs the soak runs for SOAK_SECONDS seconds, 40 by default.

#include "soak/soak_runner.h"
#include "support/exported_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace sprite::soak {
namespace {

struct Options {
    std::optional<double> seconds; // 40 when neither this nor runs is given
    std::optional<long> runs;
    std::optional<std::uint64_t> seed;     // one run, reproduced
    std::optional<std::uint64_t> baseSeed; // the sequence of runs
    bool verbose = false;
    int watchdogSeconds = 20;
};
Options g_options;

// What a crash prints, prepared before each run because a signal handler cannot format.
char g_crashNote[200] = "soak: crashed outside a run\n";
volatile std::sig_atomic_t g_crashNoteLength = static_cast<std::sig_atomic_t>(std::strlen(g_crashNote));

void setCrashNote(std::uint64_t seed)
{
    const int length = std::snprintf(g_crashNote, sizeof g_crashNote,
                                     "soak: the run that stopped here has seed 0x%016llx; "
                                     "reproduce it with soak_tests --seed=0x%016llx\n",
                                     static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    g_crashNoteLength = length;
}

void writeCrashNote() noexcept
{
    if (::write(STDERR_FILENO, g_crashNote, static_cast<std::size_t>(g_crashNoteLength)) < 0) {
    }
    RunDirectory::thawForCrash();
}

extern "C" void onAbort(int signal)
{
    writeCrashNote();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installCrashNotes()
{
    // A sanitizer report ends the process through the sanitizer's own death path; an
    // uncaught exception, a failed assertion and the watchdog through abort.
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback([] { writeCrashNote(); });
#endif
    std::signal(SIGABRT, onAbort);
}

// A run that stops waiting for keys loops without end: nothing else can make the count of
// waits stand still for this long.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : m_thread([this, seconds] { watch(seconds); })
    {
    }
    ~Watchdog()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void watch(int seconds)
    {
        std::uint64_t last = g_progress.load();
        auto lastChange = std::chrono::steady_clock::now();
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::uint64_t now = g_progress.load();
            if (now != last) {
                last = now;
                lastChange = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - lastChange > std::chrono::seconds(seconds)) {
                std::fprintf(stderr, "soak: the program has not waited for a key for %d s: a hang\n", seconds);
                std::abort();
            }
        }
    }

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::uint64_t splitMix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::string hex(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

TEST(Soak, RandomRunsEndAsModelledAndKeepEverySavedSprite)
{
    if (g_options.seed) {
        setCrashNote(*g_options.seed);
        const RunReport report = runSeed(*g_options.seed, g_options.verbose);
        std::printf("soak: seed %s: %zu steps, %s; %d saves checked, %d failed saves checked\n",
                    hex(*g_options.seed).c_str(), report.steps, report.ending.c_str(), report.savesChecked,
                    report.failedSavesChecked);
        EXPECT_EQ(report.failure, "") << "seed " << hex(*g_options.seed);
        return;
    }

    std::random_device entropy;
    const std::uint64_t base =
        g_options.baseSeed ? *g_options.baseSeed : (std::uint64_t{entropy()} << 32) ^ std::uint64_t{entropy()};
    std::printf("soak: base seed %s (rerun the whole sequence with --base-seed=%s)\n", hex(base).c_str(),
                hex(base).c_str());
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    const bool timed = g_options.seconds || !g_options.runs;
    const double seconds = g_options.seconds ? *g_options.seconds : 40;
    const auto deadline = start + std::chrono::duration<double>(seconds);
    long runs = 0;
    long saves = 0;
    long failedSaves = 0;
    int failures = 0;
    auto nextProgress = start + std::chrono::seconds(60);
    for (;;) {
        if (g_options.runs && runs >= *g_options.runs)
            break;
        if (timed && runs > 0 && std::chrono::steady_clock::now() >= deadline)
            break;
        const std::uint64_t seed = splitMix(base + static_cast<std::uint64_t>(runs));
        setCrashNote(seed);
        const RunReport report = runSeed(seed);
        ++runs;
        saves += report.savesChecked;
        failedSaves += report.failedSavesChecked;
        if (g_options.verbose)
            std::printf("soak: run %ld seed %s: %zu steps, %s, %d saves checked, %d failed saves checked\n", runs,
                        hex(seed).c_str(), report.steps, report.ending.c_str(), report.savesChecked,
                        report.failedSavesChecked);
        if (!report.failure.empty()) {
            ++failures;
            ADD_FAILURE() << "run with seed " << hex(seed) << " (reproduce with --seed=" << hex(seed)
                          << "): " << report.failure;
            if (failures >= 5)
                break;
        }
        if (std::chrono::steady_clock::now() >= nextProgress) {
            nextProgress += std::chrono::seconds(60);
            std::printf("soak: %ld runs so far (last seed %s), %ld saves checked, %d failed runs\n", runs,
                        hex(seed).c_str(), saves, failures);
            std::fflush(stdout);
        }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %ld runs, %ld saves checked, %ld failed saves checked, %d failed runs, in %.0f s\n", runs, saves,
                failedSaves, failures, took);
}

// The checker of exported files must see a wrong cell, or the soak proves nothing.
TEST(SoakOracle, ExportCheckRebuildsTheSpriteAndNamesTheFirstDifference)
{
    const std::string file = test::exportedThreeByTwo("DATA 255 , 40 , 7 ");
    ModelSprite sprite{'1', 3, 2, {5, 0, 12, 255, 40, 7}};
    EXPECT_EQ(file.size(), 552u);
    EXPECT_EQ(exportMismatch(file, sprite), "");

    ModelSprite repainted = sprite;
    repainted.cell(2, 2) = 41;
    EXPECT_EQ(exportMismatch(file, repainted), "cell (2, 2) is 40 in the file but was painted 41");
    EXPECT_NE(exportMismatch(file.substr(0, file.size() - 2), sprite), "");
    ModelSprite otherMode = sprite;
    otherMode.menuKey = '2';
    EXPECT_NE(exportMismatch(file, otherMode), "");
    std::string padded = file;
    padded.replace(padded.find(" 0 ,"), 4, " 00 ,");
    EXPECT_NE(exportMismatch(padded, sprite), "");
}

// One hand-made run through the same machinery as the random ones: a quick save, a
// refused save, a save through a link, keys typed ahead, a close request while editing
// and a final save, each with the files it must leave.
TEST(SoakOracle, AHandMadeRunAgreesWithTheModel)
{
    const KeyString right = keys::extended(keys::Right);
    const KeyString down = keys::extended(keys::Down);
    std::vector<Step> steps;
    auto key = [&](const KeyString& k) { steps.push_back(Step{{k}, false}); };
    auto text = [&](const std::string& t) {
        for (char c : t)
            key(KeyString(1, c));
    };
    text("2x");
    key(right);
    key(down);
    key("\r");
    text("]]] ");
    key(right);
    steps.push_back(Step{{"}", " ", "s"}, false}); // colour 13, painted, quick save asked
    text("sub/q.bas\r");
    text("snodir/q.bas\r");
    text("slink.bas\r");
    key(down);
    steps.push_back(Step{{}, true}); // the close request asks the save question
    text("y\r");
    text("locked.bas\r");
    text("final.bas\r");
    steps.push_back(Step{});
    key("x");

    RunDirectory directory;
    Script script{steps, ProgramModel(directory.tree())};
    for (const Step& step : steps)
        script.model.feed(step);
    ASSERT_TRUE(script.model.ended());
    ASSERT_EQ(script.model.saves().size(), 5u);

    const RunReport report = runScript(script, directory);
    EXPECT_EQ(report.failure, "") << describeScript(script, 0);
    EXPECT_EQ(report.ending, "exit status 0 after step " + std::to_string(steps.size()));
    EXPECT_EQ(report.savesChecked, 3);       // sub/q.bas, real.bas through the link, final.bas
    EXPECT_EQ(report.failedSavesChecked, 2); // the missing directory and the locked file
    EXPECT_EQ(script.model.sprite().cell(1, 1), 3);
    EXPECT_EQ(script.model.sprite().cell(2, 1), 13);
}

bool parseOption(const std::string& argument)
{
    auto value = [&](const char* name) -> std::optional<std::string> {
        const std::string prefix = std::string(name) + "=";
        if (argument.rfind(prefix, 0) == 0)
            return argument.substr(prefix.size());
        return std::nullopt;
    };
    try {
        if (auto v = value("--seconds"))
            g_options.seconds = std::stod(*v);
        else if (auto r = value("--runs"))
            g_options.runs = std::stol(*r);
        else if (auto s = value("--seed"))
            g_options.seed = std::stoull(*s, nullptr, 0);
        else if (auto b = value("--base-seed"))
            g_options.baseSeed = std::stoull(*b, nullptr, 0);
        else if (auto w = value("--watchdog"))
            g_options.watchdogSeconds = std::stoi(*w);
        else if (argument == "--verbose")
            g_options.verbose = true;
        else
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace
} // namespace sprite::soak

// UndefinedBehaviorSanitizer has a runtime of its own, which does not call the death
// callback set above; aborting instead lets the abort handler print the seed and thaw
// the run directory.
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }

int main(int argc, char** argv)
{
    using namespace sprite::soak;
    ::testing::InitGoogleTest(&argc, argv);
    if (const char* seconds = std::getenv("SOAK_SECONDS"); seconds && *seconds)
        parseOption(std::string("--seconds=") + seconds);
    for (int i = 1; i < argc; ++i) {
        if (!parseOption(argv[i])) {
            std::fprintf(stderr,
                         "soak_tests: unknown argument %s\n"
                         "usage: soak_tests [--seconds=T] [--runs=N] [--base-seed=B] [--seed=S] [--verbose]\n",
                         argv[i]);
            return 2;
        }
    }
    // The final screen asks the command interpreter named by COMSPEC for the directory;
    // the soak keeps every run inside this process.
    ::unsetenv("COMSPEC");
    installCrashNotes();
    Watchdog watchdog(g_options.watchdogSeconds);
    return RUN_ALL_TESTS();
}
