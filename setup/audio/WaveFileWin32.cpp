// The WAVE source's file access through winmm's buffered multimedia file
// I/O: reads come straight from mmio's own I/O buffer (pchNext up to
// pchEndRead), refilled by mmioAdvance, instead of one mmioRead per request.
#include "WaveFile.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

class MmioWaveFile : public WaveFile {
public:
    MmioWaveFile(HMMIO handle, uint32_t size) : handle_(handle), size_(size) {}
    ~MmioWaveFile() override
    {
        leaveDirectAccess();
        mmioClose(handle_, 0);
    }

    uint32_t size() const override { return size_; }

    bool seek(uint32_t offset) override
    {
        leaveDirectAccess();
        if (offset > size_)
            return false;
        return mmioSeek(handle_, static_cast<LONG>(offset), SEEK_SET) == static_cast<LONG>(offset);
    }

    uint32_t read(uint8_t* buffer, uint32_t length) override
    {
        if (!enterDirectAccess())
            return 0;
        uint32_t got = 0;
        while (got < length) {
            if (info_.pchNext >= info_.pchEndRead) {
                // At the end of the file mmioAdvance succeeds without new bytes.
                if (mmioAdvance(handle_, &info_, MMIO_READ) != MMSYSERR_NOERROR || info_.pchNext >= info_.pchEndRead)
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
            direct_ = mmioGetInfo(handle_, &info_, 0) == MMSYSERR_NOERROR;
        return direct_;
    }

    void leaveDirectAccess()
    {
        if (direct_) {
            mmioSetInfo(handle_, &info_, 0);
            direct_ = false;
        }
    }

    HMMIO handle_;
    uint32_t size_;
    MMIOINFO info_{};
    bool direct_ = false;
};

} // namespace

std::unique_ptr<WaveFile> openWaveFile(const char* path)
{
    std::string name(path);
    HMMIO handle = mmioOpenA(&name[0], nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (handle == nullptr)
        return nullptr;
    const LONG size = mmioSeek(handle, 0, SEEK_END);
    if (size < 0 || mmioSeek(handle, 0, SEEK_SET) != 0) {
        mmioClose(handle, 0);
        return nullptr;
    }
    return std::make_unique<MmioWaveFile>(handle, static_cast<uint32_t>(size));
}
