// The product's fixed names: the registry names setup writes and the
// uninstaller removes, and the installer window's own title. ASCII, so that
// both the ANSI and the wide calls can take them.
#pragma once

namespace product {

constexpr char kCompanyKey[] = "SOFTWARE\\KestrelForge";
constexpr char kName[] = "Ventralis Demo";
// The maker, as the product key names it.
constexpr char kPublisher[] = "KestrelForge";
// The installer window's title before and after the unpacking.
constexpr char kInstallerTitle[] = "Ventralis Demo Installation";
// kCompanyKey, a backslash and kName: the user key of the product.
constexpr char kKey[] = "SOFTWARE\\KestrelForge\\Ventralis Demo";
constexpr char kUninstallListKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// kUninstallListKey, a backslash and kName, under HKEY_LOCAL_MACHINE.
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ventralis Demo";
constexpr char kRunOnceKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Runonce";
constexpr char kRunOnceValue[] = "__KFRAdditionalInstallation__";

// Values of the product key.
constexpr char kInstallDir[] = "InstallDir";
constexpr char kMediaDir[] = "MediaDir";
constexpr char kExeCDPath[] = "ExeCDPath";
constexpr char kVersionString[] = "VersionString";

namespace detail {
constexpr bool joined(const char* whole, const char* parent, const char* child)
{
    while (*parent != 0)
        if (*whole++ != *parent++)
            return false;
    if (*whole++ != '\\')
        return false;
    while (*child != 0)
        if (*whole++ != *child++)
            return false;
    return *whole == 0;
}
} // namespace detail

static_assert(detail::joined(kKey, kCompanyKey, kName), "the product key lies under the company key");
static_assert(detail::joined(kCompanyKey, "SOFTWARE", kPublisher), "the company key is the publisher's");
static_assert(detail::joined(kUninstallKey, kUninstallListKey, kName), "the uninstall entry is named after the product");

} // namespace product
