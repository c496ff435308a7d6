// The extraction's platform on Windows: the UnRAR library, the medium and
// the installation folder through the ANSI file calls, the user through the
// message boxes.
#pragma once

#include "Extraction.h"
#include "OwnedRemovalWin32.h"

#include <functional>

class UnrarLibrary;

class Win32ExtractionPlatform : public ExtractionPlatform {
public:
    // `showProgress` receives every progress fraction, on the unpacking thread.
    Win32ExtractionPlatform(UnrarLibrary& library, std::function<void(float)> showProgress);

    // The extraction whose onDataUnpacked receives the library's data
    // reports; one archive is open at a time in the whole program.
    void attach(Extraction& extraction) { extraction_ = &extraction; }

    bool openArchive(const std::string& archive) override;
    bool nextEntry(std::string& name) override;
    int processEntry(bool extract, const std::string& destination) override;
    void closeArchive() override;
    bool exists(const std::string& path) override;
    bool askYesNo(const std::string& question) override;
    void reportOpenFailure(const std::string& archive) override;
    void reportEntryFailure(int code, const std::string& name) override;
    void showProgress(float fraction) override;
    void pause() override;
    std::string toOem(const std::string& ansi) override;
    void beginRemoval(const std::string& installDir) override;
    bool deleteFile(const std::string& path) override;
    bool removeFolder(const std::string& path) override;

private:
    UnrarLibrary& library_;
    std::function<void(float)> showProgress_;
    Extraction* extraction_ = nullptr;
    void* archive_ = nullptr;
    OwnedRoots removalRoots_;
};
