/*
 * Runs a program and returns what it printed, standard output and standard error mixed in one
 * string. runCaptured joins both streams to one pipe, spawns the child, reads to the end of the
 * output and only then reaps the child. FileDescriptor owners close the pipe on every way out.
 */
#include "console/host/command_runner.h"

#include "console/host/posix/errors.h"
#include "console/host/posix/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sprite::host {

using posix::FileDescriptor;

namespace {

// The two ends of a pipe.
struct Pipe {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
};

Result<Pipe> makePipe()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return posix::lastErrorKind();
    return Pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

std::string readToEnd(const FileDescriptor& fd)
{
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        // A signal only repeats the read; any other error ends it like the end of the output,
        // keeping what has come so far.
        if (got > 0)
            output.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    return output;
}

} // namespace

Result<std::string> runCaptured(const std::vector<std::string>& arguments)
{
    auto pipe = makePipe();
    if (!pipe)
        return pipe.error();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these out in the order added, so both streams are duplicated before the
    // original write end is closed.
    posix_spawn_file_actions_addclose(&actions, pipe->readEnd.get());
    posix_spawn_file_actions_adddup2(&actions, pipe->writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe->writeEnd.get(), STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe->writeEnd.get());
    // A command that reads its input finds the end at once instead of taking the program's own
    // input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // An ignored signal stays ignored across exec; the interpreter and what it runs get
    // the default actions that every program expects.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Only the child writes: the output ends when the child's copy closes.
    pipe->writeEnd.reset();
    // posix_spawnp returns its error number, so errno is not consulted here.
    if (spawned != 0)
        return posix::errorKindOf(spawned);

    // Read before waiting: a child that fills the pipe blocks until someone reads, and would never
    // exit.
    std::string output = readToEnd(pipe->readEnd);
    pipe->readEnd.reset();
    int status = 0;
    // Reaps the child so that no zombie stays; its status is dropped, so a failing command still
    // returns its output.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return output;
}

} // namespace sprite::host
