#pragma once

#include <cstdlib>
#include <string>

namespace sprite::test {

// Sets or removes an environment variable of the test process, on every host the tests
// are built for (Windows' C runtime has no setenv).
inline void setEnvironment(const std::string& name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void unsetEnvironment(const std::string& name)
{
#ifdef _WIN32
    _putenv_s(name.c_str(), "");
#else
    unsetenv(name.c_str());
#endif
}

} // namespace sprite::test
