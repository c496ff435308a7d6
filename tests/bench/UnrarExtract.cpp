// The bare extraction that setup's unpacking is measured against: the same
// unrar.dll, the same calls per entry and a data callback that only adds the
// block sizes, with nothing else in the process.
//   unrar_extract <unrar.dll full path> <destination folder> <archive>...
// Prints "entries N blocks K bytes B elapsed_ms T" on success: K data reports
// adding up to B bytes, and T from just after the library is bound to just
// after the last archive is closed.
// Exit codes: 0 ok, 1 usage, 2 library, 3 open, 4 header or extraction.
#include "UnrarApi.h"

#include <cstdio>

namespace {

unsigned long long g_bytes = 0;
unsigned long long g_blocks = 0;

int PASCAL onData(unsigned char*, int size)
{
    ++g_blocks;
    if (size > 0)
        g_bytes += static_cast<unsigned>(size);
    return 1;
}

template <typename Fn>
bool bind(HMODULE module, const char* name, Fn* fn)
{
    *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return *fn != nullptr;
}

double millisecondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: unrar_extract <unrar.dll> <destination> <archive>...\n");
        return 1;
    }
    HMODULE library = LoadLibraryA(argv[1]);
    unrar::OpenArchiveFn open;
    unrar::CloseArchiveFn close;
    unrar::ReadHeaderFn readHeader;
    unrar::ProcessFileFn processFile;
    unrar::SetProcessDataProcFn setProcessDataProc;
    if (library == nullptr || !bind(library, "RAROpenArchive", &open) ||
        !bind(library, "RARCloseArchive", &close) || !bind(library, "RARReadHeader", &readHeader) ||
        !bind(library, "RARProcessFile", &processFile) ||
        !bind(library, "RARSetProcessDataProc", &setProcessDataProc)) {
        std::fprintf(stderr, "cannot load %s (error %lu)\n", argv[1], GetLastError());
        return 2;
    }

    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    char* destination = argv[2];
    int entries = 0;
    for (int n = 3; n < argc; ++n) {
        unrar::OpenArchiveData archive = {};
        archive.arcName = argv[n];
        archive.openMode = unrar::kOpenExtract;
        HANDLE handle = open(&archive);
        if (handle == nullptr || archive.openResult != unrar::kSuccess) {
            std::fprintf(stderr, "cannot open %s (%u)\n", argv[n], archive.openResult);
            return 3;
        }
        setProcessDataProc(handle, onData);
        unrar::HeaderData header = {};
        int result;
        while ((result = readHeader(handle, &header)) == unrar::kSuccess) {
            ++entries;
            result = processFile(handle, unrar::kExtract, destination, nullptr);
            if (result != unrar::kSuccess) {
                std::fprintf(stderr, "extracting %s failed (%d)\n", header.fileName, result);
                close(handle);
                return 4;
            }
        }
        setProcessDataProc(handle, nullptr);
        close(handle);
        if (result != unrar::kEndArchive) {
            std::fprintf(stderr, "reading the headers of %s failed (%d)\n", argv[n], result);
            return 4;
        }
    }
    const double elapsed = millisecondsSince(start);
    std::printf("entries %d blocks %llu bytes %llu elapsed_ms %.1f\n", entries, g_blocks, g_bytes, elapsed);
    return 0;
}
