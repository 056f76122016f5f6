/*
 * Copies the argc strings of argv unchanged, in order.
 */
#include "console/host/program_arguments.h"

namespace sprite::host {

std::vector<std::string> programArguments(int argc, char** argv) { return {argv, argv + argc}; }

} // namespace sprite::host
