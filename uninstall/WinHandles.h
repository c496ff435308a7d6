// Owners of the Win32 handles the uninstaller uses, one kind each.
#pragma once

#include <windows.h>

class FileHandle {
public:
    // The default INVALID_HANDLE_VALUE marks "no handle", the same value the file-opening Win32
    // calls return on failure, so a failed open can be wrapped directly and needs no separate
    // check before destruction.
    explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    void close()
    {
        if (valid())
            CloseHandle(handle_);
        // Resetting after closing lets close() run again, or the destructor run afterwards,
        // without closing the same handle twice.
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    ~FindHandle()
    {
        // Search handles need FindClose, not CloseHandle, which is why this is its own type.
        if (valid())
            FindClose(handle_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey()
    {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Passes the address of the held key as an out-parameter; a null key means none is held and
    // nothing is closed.
    HKEY* receive() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// A process started by the uninstaller: both handles of its information.
class ProcessHandles {
public:
    ProcessHandles() = default;
    ~ProcessHandles()
    {
        if (info.hThread != nullptr)
            CloseHandle(info.hThread);
        if (info.hProcess != nullptr)
            CloseHandle(info.hProcess);
    }
    ProcessHandles(const ProcessHandles&) = delete;
    ProcessHandles& operator=(const ProcessHandles&) = delete;

    // Zero-initialised, so if process creation fails both handles stay null and the destructor
    // closes nothing.
    PROCESS_INFORMATION info{};
};
