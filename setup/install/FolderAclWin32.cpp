/*
 * Applies a fixed protective descriptor to a folder and checks whether the process runs with the
 * administrators group enabled.
 */
#include "FolderAcl.h"

#include "WinHandles.h"
#include "WindowsVersion.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

const wchar_t* const kProtectedFolderSddl =
    L"O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

bool protectFolder(const std::string& folder)
{
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kProtectedFolderSddl, SDDL_REVISION_1, &raw, nullptr))
        return false;
    // The dacl and owner pointers below point into this converted descriptor, so it must stay
    // alive through the SetNamedSecurityInfoW call.
    LocalMemory descriptor(raw);
    PACL dacl = nullptr;
    BOOL present = FALSE, defaulted = FALSE;
    PSID owner = nullptr;
    // A descriptor without a list or without an owner is refused rather than applied, because a
    // null list would grant everyone full access.
    if (!GetSecurityDescriptorDacl(raw, &present, &dacl, &defaulted) || !present ||
        !GetSecurityDescriptorOwner(raw, &owner, &defaulted) || owner == nullptr)
        return false;
    std::wstring path = toWide(folder);
    // The owner first: an owner may always rewrite the list, so a folder that
    // a standard user owns would not stay protected.
    return SetNamedSecurityInfoW(&path[0], SE_FILE_OBJECT,
                                 OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                     PROTECTED_DACL_SECURITY_INFORMATION,
                                 owner, nullptr, dacl, nullptr) == ERROR_SUCCESS;
}

bool runsAsAdministrator()
{
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &administrators))
        return false;
    BOOL member = FALSE;
    // A null token makes CheckTokenMembership test the caller's effective token, so a group that
    // is present but disabled, as in a filtered token, is not a member.
    const bool ok = CheckTokenMembership(nullptr, administrators, &member) != 0;
    FreeSid(administrators);
    return ok && member;
}
