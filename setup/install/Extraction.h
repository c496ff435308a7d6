// Unpacking the packages of the string table into the installation folder,
// and removing what was put there after a cancel. Platform-free: the UnRAR
// library, the disk and the user are reached through ExtractionPlatform.
#pragma once

#include "InstallState.h"

#include <string>

class StringTable;

class ExtractionPlatform {
public:
    virtual ~ExtractionPlatform() = default;

    // The library, one archive at a time. While an entry is processed the
    // library's data reports go to Extraction::onDataUnpacked.
    virtual bool openArchive(const std::string& archive) = 0;
    // The next entry's name in the ANSI code page; false at the end.
    virtual bool nextEntry(std::string& name) = 0;
    // Extracts the entry just read below `destination` (OEM code page), or
    // skips it; 0, or the library's error code.
    virtual int processEntry(bool extract, const std::string& destination) = 0;
    virtual void closeArchive() = 0;

    virtual bool exists(const std::string& path) = 0;
    virtual bool askYesNo(const std::string& question) = 0;
    virtual void reportOpenFailure(const std::string& archive) = 0;
    virtual void reportEntryFailure(int code, const std::string& name) = 0;
    virtual void showProgress(float fraction) = 0;
    // Waits about 10 ms.
    virtual void pause() = 0;
    virtual std::string toOem(const std::string& ansi) = 0;
    // The removal after a cancel: it works only inside `installDir` (and on
    // that folder itself once it is empty); what lies elsewhere, or is
    // reached through a link, stays.
    virtual void beginRemoval(const std::string& installDir) = 0;
    // True when the file, or the empty folder, was removed.
    virtual bool deleteFile(const std::string& path) = 0;
    virtual bool removeFolder(const std::string& path) = 0;
};

class Extraction {
public:
    enum class Outcome {
        Unpacked,  // every package; the quality screen comes next
        Cancelled, // cancelled or a disk refused: everything recorded is removed
        Failed,    // a package could not be opened or an entry failed: files stay
    };

    Extraction(ExtractionPlatform& platform, InstallState& state, const StringTable& strings);
    Extraction(const Extraction&) = delete;
    Extraction& operator=(const Extraction&) = delete;

    // Unpacks one package; false when it cannot be opened or an entry fails,
    // true when it was unpacked completely or a cancel stopped it. Entries
    // whose names would leave the destination are skipped and not recorded.
    bool extractPackage(const std::string& archive, const std::string& destination);
    // The library's data report: 0 stops it, 1 goes on. Waits while the
    // cancel question is open.
    int onDataUnpacked(long long size);

    // The run: the size pass, then every package in turn, asking for disks.
    // The caller clears the flags (see prepare) before it starts the thread.
    Outcome run();
    // Deletes every recorded path, last first, with the folders emptied
    // below the installation folder and that folder itself.
    void removeInstalledFiles();

    // Clears the run's flags; called on the user-interface thread before the
    // extraction thread starts, so that a close that comes at once is not lost.
    static void prepare(InstallState& state);

    const UnpackProgress& progress() const { return progress_; }

private:
    bool cancelled() const { return state_.cancelRequested; }
    void waitWhileQuestionOpen();
    Outcome cancel();

    ExtractionPlatform& platform_;
    InstallState& state_;
    const StringTable& strings_;
    UnpackProgress progress_;
};
