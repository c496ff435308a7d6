/*
 * Puts the sound system's SoundDevice and SoundBuffer interfaces onto DirectSound. openDirectSound
 * loads DirectSoundCreate once, opens the default device, and starts it at priority level with a
 * 44.1 kHz 16-bit stereo primary format. The device then makes static or streamed buffers and
 * duplicates of them. Each buffer wraps one IDirectSoundBuffer and passes locks, cursors,
 * playback, volume, pan and frequency straight through, turning HRESULT failures into false.
 */
#include "DirectSoundWin32.h"

#include "DllSearchWin32.h"
#include "WinHandles.h"

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

namespace {

using DirectSoundCreateFn = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);

// dsound.dll is not one of the loader's KnownDLLs: imported, it would be
// looked up beside the program first. It is taken from System32 at the first
// use and kept for the process, as devices and buffers live in it. Null when
// it cannot be loaded; sound is then unavailable, as without a device.
DirectSoundCreateFn directSoundCreate()
{
    // The lambda runs once, on the first call. The resulting pointer, null or not, is kept for
    // every later call.
    static const DirectSoundCreateFn create = []() -> DirectSoundCreateFn {
        const HMODULE library = loadSystemLibrary(L"dsound.dll");
        if (library == nullptr)
            return nullptr;
        return reinterpret_cast<DirectSoundCreateFn>(
            reinterpret_cast<void*>(GetProcAddress(library, "DirectSoundCreate")));
    }();
    return create;
}

// Copies field by field into the Windows layout; no value is checked or derived here.
WAVEFORMATEX waveFormat(const PcmFormat& f)
{
    WAVEFORMATEX w{};
    w.wFormatTag = f.formatTag;
    w.nChannels = f.channels;
    w.nSamplesPerSec = f.samplesPerSec;
    w.nAvgBytesPerSec = f.avgBytesPerSec;
    w.nBlockAlign = f.blockAlign;
    w.wBitsPerSample = f.bitsPerSample;
    w.cbSize = f.extraSize;
    return w;
}

class DirectSoundBuffer : public SoundBuffer {
public:
    explicit DirectSoundBuffer(IDirectSoundBuffer* buffer) : buffer_(buffer) {}
    // Stopped here, so playback ends with the object.
    ~DirectSoundBuffer() override { buffer_->Stop(); }

    IDirectSoundBuffer* get() const { return buffer_.get(); }

    bool lock(uint32_t offset, uint32_t bytes, LockedRegion& region) override
    {
        void* first = nullptr;
        void* second = nullptr;
        DWORD firstBytes = 0;
        DWORD secondBytes = 0;
        // A range that runs past the buffer's end comes back in two parts. For example, 1000 bytes
        // from offset 3500 in a 4000-byte buffer give 500 bytes at the offset and 500 from the
        // start.
        if (FAILED(buffer_->Lock(offset, bytes, &first, &firstBytes, &second, &secondBytes, 0)))
            return false;
        region.first = static_cast<uint8_t*>(first);
        region.firstBytes = firstBytes;
        region.second = static_cast<uint8_t*>(second);
        // When there is no second part, its size is set to 0, so a caller can rely on that field
        // alone.
        region.secondBytes = second != nullptr ? secondBytes : 0;
        return true;
    }

    void unlock(const LockedRegion& region) override
    {
        buffer_->Unlock(region.first, region.firstBytes, region.second, region.secondBytes);
    }

    bool playCursor(uint32_t& position) override
    {
        DWORD play = 0;
        DWORD write = 0;
        // Only the play cursor is passed on; the write cursor is dropped.
        if (FAILED(buffer_->GetCurrentPosition(&play, &write)))
            return false;
        position = play;
        return true;
    }

    // A looping buffer wraps from its end back to its start; any other stops at its end.
    void play(bool looping) override { buffer_->Play(0, 0, looping ? DSBPLAY_LOOPING : 0); }
    void stop() override { buffer_->Stop(); }
    void setPosition(uint32_t position) override { buffer_->SetCurrentPosition(position); }

    bool isPlaying() override
    {
        DWORD status = 0;
        return SUCCEEDED(buffer_->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
    }

    void restoreIfLost() override
    {
        DWORD status = 0;
        // Restore gives the buffer's memory back but not the sound that was in it, so the contents
        // must be written again.
        if (SUCCEEDED(buffer_->GetStatus(&status)) && (status & DSBSTATUS_BUFFERLOST) != 0)
            buffer_->Restore();
    }

    // DirectSound volume is attenuation in hundredths of a decibel: 0 is full volume and -10000 is
    // silence.
    void setVolume(int32_t attenuation) override { buffer_->SetVolume(attenuation); }
    bool volume(int32_t& attenuation) override
    {
        LONG value = 0;
        if (FAILED(buffer_->GetVolume(&value)))
            return false;
        attenuation = value;
        return true;
    }
    // Pan runs from -10000 (left only) through 0 to 10000 (right only).
    void setPan(int32_t pan) override { buffer_->SetPan(pan); }
    bool pan(int32_t& pan) override
    {
        LONG value = 0;
        if (FAILED(buffer_->GetPan(&value)))
            return false;
        pan = value;
        return true;
    }
    void setFrequency(uint32_t hertz) override { buffer_->SetFrequency(hertz); }
    bool frequency(uint32_t& hertz) override
    {
        DWORD value = 0;
        if (FAILED(buffer_->GetFrequency(&value)))
            return false;
        hertz = value;
        return true;
    }

private:
    ComPtr<IDirectSoundBuffer> buffer_;
};

class DirectSoundDevice : public SoundDevice {
public:
    DirectSoundDevice(ComPtr<IDirectSound> device, HWND window) : device_(std::move(device)), window_(window) {}
    // Drops back to normal cooperative level when the device object goes.
    ~DirectSoundDevice() override { device_->SetCooperativeLevel(window_, DSSCL_NORMAL); }

    bool start()
    {
        // Priority level is what lets SetFormat change the primary buffer's format below.
        if (FAILED(device_->SetCooperativeLevel(window_, DSSCL_PRIORITY)))
            return false;
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
        ComPtr<IDirectSoundBuffer> primary;
        if (FAILED(device_->CreateSoundBuffer(&desc, primary.receive(), nullptr)) || !primary)
            return false;
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = 44100;
        format.wBitsPerSample = 16;
        // 2 channels of 2 bytes make a 4-byte frame, and 44100 frames a second times 4 is 176400
        // bytes.
        format.nBlockAlign = 4;
        format.nAvgBytesPerSec = 176400;
        format.cbSize = 0;
        return SUCCEEDED(primary->SetFormat(&format));
    }

    std::unique_ptr<SoundBuffer> createBuffer(const PcmFormat& format, uint32_t bytes, bool streamed) override
    {
        WAVEFORMATEX wave = waveFormat(format);
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        // Every buffer can change its frequency, pan and volume. A streamed buffer gets the more
        // exact play cursor; any other is made static.
        desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                       (streamed ? DSBCAPS_GETCURRENTPOSITION2 : DSBCAPS_STATIC);
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &wave;
        IDirectSoundBuffer* buffer = nullptr;
        if (FAILED(device_->CreateSoundBuffer(&desc, &buffer, nullptr)) || buffer == nullptr)
            return nullptr;
        return std::make_unique<DirectSoundBuffer>(buffer);
    }

    std::unique_ptr<SoundBuffer> duplicateBuffer(SoundBuffer& original) override
    {
        IDirectSoundBuffer* copy = nullptr;
        // DuplicateSoundBuffer shares the original's sound memory. The cast requires that
        // `original` came from this device's createBuffer or duplicateBuffer.
        if (FAILED(device_->DuplicateSoundBuffer(static_cast<DirectSoundBuffer&>(original).get(), &copy)) ||
            copy == nullptr)
            return nullptr;
        return std::make_unique<DirectSoundBuffer>(copy);
    }

    void reportBadFile(const std::string& path) override
    {
        // The path is the message text and the fixed words are the caption.
        MessageBoxA(window_, path.c_str(), "sound file is bad", MB_OK);
    }

private:
    ComPtr<IDirectSound> device_;
    HWND window_;
};

} // namespace

std::unique_ptr<SoundDevice> openDirectSound(void* window)
{
    const DirectSoundCreateFn create = directSoundCreate();
    ComPtr<IDirectSound> device;
    // A null GUID opens the default device. A missing library, a failed create or a null device
    // all end in null.
    if (create == nullptr || FAILED(create(nullptr, device.receive(), nullptr)) || !device)
        return nullptr;
    auto owner = std::make_unique<DirectSoundDevice>(std::move(device), static_cast<HWND>(window));
    // On a failed start, null is returned and the device's destructor sets the cooperative level
    // back to normal.
    if (!owner->start())
        return nullptr;
    return owner;
}
