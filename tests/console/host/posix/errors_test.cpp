#include "console/file_errors.h"
#include "console/host/posix/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace sprite {
namespace {

// What each failure of the system becomes, by the step that failed: the messages a user
// sees for the refusals of this host.
TEST(PosixErrorsTest, RunTimeErrorOfEachErrno)
{
    struct Case {
        int error;
        int open;
        int writeFile;
        int writeDevice;
    };
    const Case cases[] = {
        {ENOENT, 76, 75, 57}, {ENOTDIR, 76, 75, 57}, {EEXIST, 75, 75, 57},  {ENAMETOOLONG, 64, 75, 57},
        {EMFILE, 67, 75, 57}, {ENFILE, 67, 75, 57},  {ETXTBSY, 70, 70, 70}, {EWOULDBLOCK, 70, 70, 70},
        {EBUSY, 70, 70, 70},  {ENXIO, 68, 57, 57},   {ENODEV, 68, 75, 57},  {ENOSPC, 61, 61, 61},
        {EDQUOT, 61, 61, 61}, {EFBIG, 75, 61, 61},   {ENOMEM, 7, 75, 57},   {EIO, 75, 57, 57},
        {EPIPE, 75, 57, 57},  {EACCES, 75, 75, 57},  {EPERM, 75, 75, 57},   {EROFS, 75, 75, 57},
        {EISDIR, 75, 75, 57}, {ELOOP, 75, 75, 57},   {EINVAL, 75, 75, 57},
    };
    for (const Case& c : cases) {
        const host::HostError kind = host::posix::errorKindOf(c.error);
        const auto number = [kind](FileStep step) { return static_cast<int>(errorNumberFor(kind, step)); };
        EXPECT_EQ(number(FileStep::Open), c.open) << c.error;
        EXPECT_EQ(number(FileStep::WriteFile), c.writeFile) << c.error;
        EXPECT_EQ(number(FileStep::WriteDevice), c.writeDevice) << c.error;
        // A command interpreter that cannot start: out of memory, or an illegal call.
        EXPECT_EQ(number(FileStep::StartProgram), c.error == ENOMEM ? 7 : 5) << c.error;
    }
}

} // namespace
} // namespace sprite
