#pragma once

#include <windows.h>

#include <utility>

namespace sprite::host::windows {

// Owns one Windows handle and closes it when it goes. Moving hands the handle on; the
// moved-from object holds none. Both of Windows' "no handle" values (null and
// INVALID_HANDLE_VALUE) count as none.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle)
        : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle)
    {
    }
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, nullptr))
    {
    }
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return m_handle != nullptr; }
    // For the system calls themselves; the handle stays owned here.
    HANDLE get() const { return m_handle; }
    // Hands the handle over to a call that closes it.
    HANDLE release() { return std::exchange(m_handle, nullptr); }
    void reset() noexcept
    {
        if (m_handle != nullptr)
            CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};

} // namespace sprite::host::windows
