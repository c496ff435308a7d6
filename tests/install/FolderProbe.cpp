// Reads, under Wine, what the tests cannot see from the host:
//   folder_probe acl <path>            the path's owner and list, in SDDL
//   folder_probe stored <value>...     for each value: stores it as
//                                      InstallDir, prints what
//                                      storedInstallDir yields ("-" for none)
// One result a line, UTF-8.
#include "ProductKeys.h"
#include "Registry.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <string>

namespace {

void printWide(const wchar_t* text)
{
    char out[4096] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
    std::printf("%s\n", out);
}

int printAcl(const wchar_t* path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD parts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD error = GetNamedSecurityInfoW(path, SE_FILE_OBJECT, parts, nullptr, nullptr, nullptr, nullptr, &descriptor);
    if (error != ERROR_SUCCESS) {
        std::printf("error %lu\n", error);
        return 1;
    }
    wchar_t* text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, parts, &text, nullptr)) {
        std::printf("error %lu\n", GetLastError());
        LocalFree(descriptor);
        return 1;
    }
    printWide(text);
    LocalFree(text);
    LocalFree(descriptor);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wstring(argv[1]) == L"acl")
        return printAcl(argv[2]);
    if (argc >= 2 && std::wstring(argv[1]) == L"stored") {
        for (int i = 2; i < argc; ++i) {
            char value[1024] = {};
            WideCharToMultiByte(CP_ACP, 0, argv[i], -1, value, sizeof value, nullptr, nullptr);
            registry::writeString(registry::Root::CurrentUser, product::kKey, product::kInstallDir, value);
            std::string folder;
            std::printf("%s\n", storedInstallDir(folder) ? folder.c_str() : "-");
        }
        return 0;
    }
    std::fprintf(stderr, "usage: folder_probe acl <path> | stored <value>...\n");
    return 2;
}
