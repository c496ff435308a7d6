// The WAVE source's file access through winmm's buffered multimedia file
// I/O: reads come straight from mmio's own I/O buffer (pchNext up to
// pchEndRead), refilled by mmioAdvance, instead of one mmioRead per request.
#include "WaveFile.h"

#include "DllSearchWin32.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The mmio functions of winmm.dll. winmm is not one of the loader's
// KnownDLLs: imported, it would be looked up beside the program first. It is
// taken from System32 at the first use and kept for the process.
struct Mmio {
    decltype(&mmioOpenA) open = nullptr;
    decltype(&mmioSeek) seek = nullptr;
    decltype(&mmioClose) close = nullptr;
    decltype(&mmioAdvance) advance = nullptr;
    decltype(&mmioGetInfo) getInfo = nullptr;
    decltype(&mmioSetInfo) setInfo = nullptr;
};

template <typename Fn>
bool resolve(HMODULE library, const char* name, Fn& fn)
{
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return fn != nullptr;
}

// All six functions, or none when winmm or one of them is missing.
Mmio loadMmio()
{
    Mmio functions;
    const HMODULE library = loadSystemLibrary(L"winmm.dll");
    if (library != nullptr && resolve(library, "mmioOpenA", functions.open) &&
        resolve(library, "mmioSeek", functions.seek) && resolve(library, "mmioClose", functions.close) &&
        resolve(library, "mmioAdvance", functions.advance) && resolve(library, "mmioGetInfo", functions.getInfo) &&
        resolve(library, "mmioSetInfo", functions.setInfo))
        return functions;
    return Mmio{};
}

// Null when winmm cannot be loaded: no WAVE file opens then.
const Mmio* mmio()
{
    static const Mmio functions = loadMmio();
    return functions.open != nullptr ? &functions : nullptr;
}

class MmioWaveFile : public WaveFile {
public:
    MmioWaveFile(const Mmio& api, HMMIO handle, uint32_t size) : api_(api), handle_(handle), size_(size) {}
    ~MmioWaveFile() override
    {
        leaveDirectAccess();
        api_.close(handle_, 0);
    }

    uint32_t size() const override { return size_; }

    bool seek(uint32_t offset) override
    {
        leaveDirectAccess();
        if (offset > size_)
            return false;
        return api_.seek(handle_, static_cast<LONG>(offset), SEEK_SET) == static_cast<LONG>(offset);
    }

    uint32_t read(uint8_t* buffer, uint32_t length) override
    {
        if (!enterDirectAccess())
            return 0;
        uint32_t got = 0;
        while (got < length) {
            if (info_.pchNext >= info_.pchEndRead) {
                // At the end of the file mmioAdvance succeeds without new bytes.
                if (api_.advance(handle_, &info_, MMIO_READ) != MMSYSERR_NOERROR || info_.pchNext >= info_.pchEndRead)
                    break;
            }
            const uint32_t n = std::min<uint32_t>(length - got, static_cast<uint32_t>(info_.pchEndRead - info_.pchNext));
            std::memcpy(buffer + got, info_.pchNext, n);
            info_.pchNext += n;
            got += n;
        }
        return got;
    }

private:
    // Direct access to the I/O buffer lasts from mmioGetInfo to mmioSetInfo;
    // every other mmio call must come outside it.
    bool enterDirectAccess()
    {
        if (!direct_)
            direct_ = api_.getInfo(handle_, &info_, 0) == MMSYSERR_NOERROR;
        return direct_;
    }

    void leaveDirectAccess()
    {
        if (direct_) {
            api_.setInfo(handle_, &info_, 0);
            direct_ = false;
        }
    }

    const Mmio& api_;
    HMMIO handle_;
    uint32_t size_;
    MMIOINFO info_{};
    bool direct_ = false;
};

} // namespace

std::unique_ptr<WaveFile> openWaveFile(const char* path)
{
    const Mmio* api = mmio();
    if (api == nullptr)
        return nullptr;
    std::string name(path);
    HMMIO handle = api->open(&name[0], nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (handle == nullptr)
        return nullptr;
    const LONG size = api->seek(handle, 0, SEEK_END);
    if (size < 0 || api->seek(handle, 0, SEEK_SET) != 0) {
        api->close(handle, 0);
        return nullptr;
    }
    return std::make_unique<MmioWaveFile>(*api, handle, static_cast<uint32_t>(size));
}
