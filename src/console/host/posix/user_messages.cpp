/*
 * Sends each message to stderr with a line end and flushes it; the kind makes no difference here.
 */
#include "console/host/user_messages.h"

#include <cstdio>

namespace sprite::host {

void connectStandardStreams() {}

void tellUser(std::string_view text, MessageKind)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

} // namespace sprite::host
