#pragma once

// Random scripts for whole runs of the program, each one rebuilt exactly from its seed.

#include "soak/soak_model.h"

#include <cstdint>
#include <vector>

namespace sprite::soak {

struct Script {
    std::vector<Step> steps;
    // The model after every step: how the run must end and what its saves must leave.
    ProgramModel model;
};

// Keys are chosen for the screen the model says the program is on, mostly the ones that
// screen uses and now and then anything else, with idle steps, typed-ahead groups and
// close requests mixed in. Names typed into the save dialogs come from good, hostile
// and random lists; none of them can reach outside the run directory.
Script generateScript(std::uint64_t seed, const Tree& fixtures);

} // namespace sprite::soak
