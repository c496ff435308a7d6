// The part of the UnRAR library's C interface that the installer uses,
// declared for loading unrar.dll at run time (LoadLibrary/GetProcAddress).
// Layouts follow the library's documented, byte-packed structures.
#pragma once

#include <windows.h>

namespace unrar {

// Result codes of the library functions and of OpenArchiveData::openResult. kEndArchive signals
// that no headers are left.
enum : int {
    kSuccess = 0,
    kEndArchive = 10,
    kNoMemory = 11,
    kBadData = 12,
    kBadArchive = 13,
    kUnknownFormat = 14,
    kOpenError = 15,
    kCreateError = 16,
    kCloseError = 17,
    kReadError = 18,
    kWriteError = 19,
};

// openMode values: open to list headers only, or open for extraction.
enum : unsigned { kOpenList = 0, kOpenExtract = 1 };
// Values for the operation argument of ProcessFileFn.
enum : int { kSkip = 0, kTest = 1, kExtract = 2 };
// Values of the mode argument passed to ChangeVolumeProc: asking for a missing volume, or
// notifying that the next one opens.
enum : int { kVolumeAsk = 0, kVolumeNotify = 1 };
// Bit in a header's flags that marks a directory entry.
enum : unsigned { kFlagDirectory = 0x20 };

#pragma pack(push, 1)
// Passed to OpenArchiveFn with arcName and openMode filled in; openResult comes back filled. The
// cmt fields describe a buffer for the archive comment.
struct OpenArchiveData {
    char* arcName;
    unsigned openMode;
    unsigned openResult;
    char* cmtBuf;
    unsigned cmtBufSize;
    unsigned cmtSize;
    unsigned cmtState;
};

// Filled by ReadHeaderFn for the entry just read. Its names are limited to 260 bytes and its sizes
// to 32 bits.
struct HeaderData {
    char arcName[260];
    char fileName[260];   // OEM code page
    unsigned flags;
    unsigned packSize;
    unsigned unpSize;
    unsigned hostOs;
    unsigned fileCrc;
    unsigned fileTime;
    unsigned unpVer;
    unsigned method;
    unsigned fileAttr;
    char* cmtBuf;
    unsigned cmtBufSize;
    unsigned cmtSize;
    unsigned cmtState;
};
// The extended header: names up to 1023 bytes, where HeaderData cuts them
// at 259 (deep paths).
struct HeaderDataEx {
    char arcName[1024];
    wchar_t arcNameW[1024];
    char fileName[1024]; // OEM code page
    wchar_t fileNameW[1024];
    unsigned flags;
    unsigned packSize;
    // Sizes are split into 32-bit halves; the full value is high × 2^32 + low.
    unsigned packSizeHigh;
    unsigned unpSize;
    unsigned unpSizeHigh;
    unsigned hostOs;
    unsigned fileCrc;
    unsigned fileTime;
    unsigned unpVer;
    unsigned method;
    unsigned fileAttr;
    char* cmtBuf;
    unsigned cmtBufSize;
    unsigned cmtSize;
    unsigned cmtState;
    unsigned dictSize;
    unsigned hashType;
    char hash[32];
    unsigned redirType;
    wchar_t* redirName;
    unsigned redirNameSize;
    unsigned dirTarget;
    unsigned mtimeLow;
    unsigned mtimeHigh;
    unsigned ctimeLow;
    unsigned ctimeHigh;
    unsigned atimeLow;
    unsigned atimeHigh;
    // Reserved space that completes the structure to the layout the library expects.
    unsigned reserved[988];
};
#pragma pack(pop)

using ChangeVolumeProc = int(PASCAL*)(char* arcName, int mode);
using ProcessDataProc = int(PASCAL*)(unsigned char* data, int size);

using OpenArchiveFn = HANDLE(PASCAL*)(OpenArchiveData*);
using CloseArchiveFn = int(PASCAL*)(HANDLE);
using ReadHeaderFn = int(PASCAL*)(HANDLE, HeaderData*);
using ReadHeaderExFn = int(PASCAL*)(HANDLE, HeaderDataEx*);
using ProcessFileFn = int(PASCAL*)(HANDLE, int operation, char* destPath, char* destName);
using SetProcessDataProcFn = void(PASCAL*)(HANDLE, ProcessDataProc);
using SetChangeVolProcFn = void(PASCAL*)(HANDLE, ChangeVolumeProc);
using SetPasswordFn = void(PASCAL*)(HANDLE, char* password);

} // namespace unrar
