#pragma once

// One whole run of the program on the scripted device, checked against the model.

#include "soak/soak_files.h"
#include "soak/soak_script.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace sprite::soak {

struct RunReport {
    std::string failure; // empty when the run agreed with the model in everything
    std::string ending;  // how the run ended, for the verbose listing
    int savesChecked = 0;
    int failedSavesChecked = 0;
    std::size_t steps = 0;
};

// Counts the program's waits, for the watchdog that catches a run that stopped waiting.
extern std::atomic<std::uint64_t> g_progress;

// Runs the script in the directory, which must be the one the script was made for.
RunReport runScript(const Script& script, RunDirectory& directory);

// A fresh directory, the script made from the seed, and its run; with listScript the
// whole script and its saves are printed first.
RunReport runSeed(std::uint64_t seed, bool listScript = false);

// The steps, readable, for a failure report: the last `count` of them, or all with 0.
std::string describeScript(const Script& script, std::size_t count);

} // namespace sprite::soak
