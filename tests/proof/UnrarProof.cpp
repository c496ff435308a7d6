// Extracts a RAR archive through unrar.dll loaded at run time and checks that
// the process-data callback saw exactly the unpacked size of every file.
//   unrar_proof <archive> <destination-folder>
// Exit codes: 0 ok, 2 library, 3 open, 4 header or extraction, 5 size mismatch.
#include "UnrarApi.h"

#include <cstdio>

namespace {

// A running total of the bytes reported through onData, summed over every file in the archive.
unsigned long long g_processed = 0;

// The data pointer is ignored; only the chunk size is added to the total.
int PASCAL onData(unsigned char*, int size)
{
    g_processed += static_cast<unsigned>(size);
    return 1;
}

// The export's address is cast through void* to the function pointer type; the result is false
// when the export is missing.
template <typename Fn>
bool bind(HMODULE module, const char* name, Fn* fn)
{
    *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return *fn != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: unrar_proof <archive> <destination>\n");
        return 1;
    }
    HMODULE library = LoadLibraryA("unrar.dll");
    unrar::OpenArchiveFn open;
    unrar::CloseArchiveFn close;
    unrar::ReadHeaderFn readHeader;
    unrar::ProcessFileFn processFile;
    unrar::SetProcessDataProcFn setProcessDataProc;
    // Any missing library or export gives exit code 2, and GetLastError reports the failing load
    // or lookup.
    if (library == nullptr || !bind(library, "RAROpenArchive", &open) ||
        !bind(library, "RARCloseArchive", &close) || !bind(library, "RARReadHeader", &readHeader) ||
        !bind(library, "RARProcessFile", &processFile) ||
        !bind(library, "RARSetProcessDataProc", &setProcessDataProc)) {
        std::fprintf(stderr, "cannot load unrar.dll (error %lu)\n", GetLastError());
        return 2;
    }

    unrar::OpenArchiveData archive = {};
    archive.arcName = argv[1];
    archive.openMode = unrar::kOpenExtract;
    HANDLE handle = open(&archive);
    // A null handle and a nonzero open result both count as failure.
    if (handle == nullptr || archive.openResult != unrar::kSuccess) {
        std::fprintf(stderr, "cannot open %s (%u)\n", argv[1], archive.openResult);
        return 3;
    }
    // Registered before the first extraction, so every unpacked byte of every file passes through
    // onData.
    setProcessDataProc(handle, onData);

    unsigned long long expected = 0;
    int files = 0;
    unrar::HeaderData header = {};
    int result;
    // Each header is followed at once by its extraction. Folders are left out of the expected size
    // and the file count but are still processed.
    while ((result = readHeader(handle, &header)) == unrar::kSuccess) {
        if (!(header.flags & unrar::kFlagDirectory)) {
            expected += header.unpSize;
            ++files;
        }
        std::printf("%s %u\n", header.fileName, header.unpSize);
        // kExtract writes the entry below the destination folder given on the command line.
        result = processFile(handle, unrar::kExtract, argv[2], nullptr);
        if (result != unrar::kSuccess) {
            std::fprintf(stderr, "extracting %s failed (%d)\n", header.fileName, result);
            close(handle);
            return 4;
        }
    }
    close(handle);
    // The loop ends on any result other than success, so only the end-of-archive result counts as
    // a clean finish.
    if (result != unrar::kEndArchive) {
        std::fprintf(stderr, "reading headers failed (%d)\n", result);
        return 4;
    }
    std::printf("files %d unpacked %llu processed %llu\n", files, expected, g_processed);
    // Exit 5 when the callback total differs from the summed unpacked sizes of the files.
    return g_processed == expected ? 0 : 5;
}
