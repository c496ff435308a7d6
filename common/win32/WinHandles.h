// Owners of the Windows handles that setup, the uninstaller and the tools
// use: one small owner per handle kind. Each releases its handle at the end
// of its scope; none can be copied.
#pragma once

#include <windows.h>
#include <objbase.h>

// A handle of one kind, described by Traits: its type, the value that owns
// nothing, and how it is closed.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { close(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other) {
            close();
            handle_ = other.release();
        }
        return *this;
    }

    bool valid() const { return handle_ != Traits::none(); }
    Handle get() const { return handle_; }
    // For calls that hand out a new handle through a pointer.
    Handle* receive()
    {
        close();
        return &handle_;
    }
    Handle release()
    {
        Handle handle = handle_;
        handle_ = Traits::none();
        return handle;
    }
    // Closes now; false when closing failed. Nothing to close counts as done.
    bool close()
    {
        if (!valid())
            return true;
        return Traits::close(release());
    }

private:
    Handle handle_ = Traits::none();
};

namespace win32_handles {

struct File {
    using Handle = HANDLE;
    static Handle none() { return INVALID_HANDLE_VALUE; }
    static bool close(Handle h) { return CloseHandle(h) != 0; }
};
struct Kernel {
    using Handle = HANDLE;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return CloseHandle(h) != 0; }
};
struct Find {
    using Handle = HANDLE;
    static Handle none() { return INVALID_HANDLE_VALUE; }
    static bool close(Handle h) { return FindClose(h) != 0; }
};
struct Key {
    using Handle = HKEY;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return RegCloseKey(h) == ERROR_SUCCESS; }
};
struct Gdi {
    using Handle = HGDIOBJ;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return DeleteObject(h) != 0; }
};
struct Dc {
    using Handle = HDC;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return DeleteDC(h) != 0; }
};
struct Local {
    using Handle = HLOCAL;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return LocalFree(h) == nullptr; }
};
struct Module {
    using Handle = HMODULE;
    static Handle none() { return nullptr; }
    static bool close(Handle h) { return FreeLibrary(h) != 0; }
};

} // namespace win32_handles

// CreateFile handles (INVALID_HANDLE_VALUE owns nothing).
using FileHandle = UniqueHandle<win32_handles::File>;
// Threads, events, mutexes and other kernel objects (null owns nothing).
using KernelHandle = UniqueHandle<win32_handles::Kernel>;
using FindHandle = UniqueHandle<win32_handles::Find>;
using RegistryKey = UniqueHandle<win32_handles::Key>;
// A font, brush, pen or bitmap.
using GdiObject = UniqueHandle<win32_handles::Gdi>;
// A memory device context (CreateCompatibleDC).
using MemoryDc = UniqueHandle<win32_handles::Dc>;
// Memory the system allocated with LocalAlloc for the caller.
using LocalMemory = UniqueHandle<win32_handles::Local>;
using LibraryModule = UniqueHandle<win32_handles::Module>;

// Both handles of a started process.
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

    PROCESS_INFORMATION info{};
};

// A mutex this thread owns: released, then closed.
class HeldMutex {
public:
    explicit HeldMutex(HANDLE mutex) : mutex_(mutex) {}
    ~HeldMutex() { release(); }
    // Lets go of the mutex now: released, then closed.
    void release()
    {
        if (mutex_.valid())
            ReleaseMutex(mutex_.get());
        mutex_.close();
    }
    HeldMutex(const HeldMutex&) = delete;
    HeldMutex& operator=(const HeldMutex&) = delete;

private:
    KernelHandle mutex_;
};

// A window's device context (GetDC or GetWindowDC), released to its window.
class WindowDc {
public:
    WindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}
    ~WindowDc()
    {
        if (dc_ != nullptr)
            ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC for the owner's lifetime, then puts the
// previous one back (a DC must not hold an object when either is deleted).
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject()
    {
        if (previous_ != nullptr && previous_ != HGDI_ERROR)
            SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Memory the shell or COM allocated for the caller (CoTaskMemAlloc).
template <typename T>
class TaskMemory {
public:
    explicit TaskMemory(T* memory = nullptr) : memory_(memory) {}
    ~TaskMemory() { CoTaskMemFree(memory_); }
    TaskMemory(const TaskMemory&) = delete;
    TaskMemory& operator=(const TaskMemory&) = delete;

    T* get() const { return memory_; }

private:
    T* memory_;
};

// A COM interface pointer, released once.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    explicit ComPtr(T* pointer) : pointer_(pointer) {}
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(other.pointer_) { other.pointer_ = nullptr; }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other) {
            reset();
            pointer_ = other.pointer_;
            other.pointer_ = nullptr;
        }
        return *this;
    }

    T* get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For calls that hand out a new interface through a pointer.
    T** receive()
    {
        reset();
        return &pointer_;
    }
    void** receiveVoid() { return reinterpret_cast<void**>(receive()); }
    void reset()
    {
        if (pointer_ != nullptr)
            pointer_->Release();
        pointer_ = nullptr;
    }

private:
    T* pointer_ = nullptr;
};
