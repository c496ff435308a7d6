/*
 * Turns setup's argument text into switches and builds the argument texts for the runs it starts.
 * parseCommandLine finds each switch by substring search alone. installerArguments and
 * elevatedLauncherArguments put switches in front of or behind the launcher's own arguments.
 * resumeCommand quotes the path for the RunOnce entry. allAdditionalInstallsDone reads the
 * bookkeeping bytes.
 */
#include "CommandLine.h"

namespace {
const char kCdPathSwitch[] = "-CDPath";
const char kAdditionalSwitch[] = "-AdditionalInstall";
const char kElevatedSwitch[] = "-Elevated";
constexpr size_t kArgumentBuffer = 1024;
} // namespace

SetupCommandLine parseCommandLine(const std::string& arguments)
{
    SetupCommandLine result;
    size_t at = arguments.find(kCdPathSwitch);
    if (at != std::string::npos) {
        result.installerRun = true;
        // sizeof counts the terminator, so "-CDPath" gives 8 - 1 = 7 characters plus one
        // separator. For "-CDPath D:\Setup", at is 0, value is 8 and cdPath is "D:\Setup". Any
        // switch written after the folder ends up inside cdPath too.
        size_t value = at + sizeof kCdPathSwitch - 1 + 1; // the switch and one separator
        if (value < arguments.size())
            result.cdPath = arguments.substr(value);
    }
    result.additionalInstall = arguments.find(kAdditionalSwitch) != std::string::npos;
    result.elevatedLauncher = arguments.find(kElevatedSwitch) != std::string::npos;
    return result;
}

std::string installerArguments(const std::string& ownArguments, const std::string& setupFolder)
{
    const std::string cdPath = std::string(" ") + kCdPathSwitch + " " + setupFolder;
    std::string text = ownArguments + cdPath;
    // This leaves room for a terminator in a 1024-character buffer, so texts of up to 1023
    // characters pass unchanged.
    if (text.size() <= kArgumentBuffer - 1)
        return text;
    // A cut that lost "-CDPath" would make the copy another launcher run,
    // starting copies of itself without end: of an overlong text only what
    // the installer run reads stays.
    const bool resume = ownArguments.find(kAdditionalSwitch) != std::string::npos;
    return (resume ? std::string(kAdditionalSwitch) : std::string()) + cdPath;
}

std::string elevatedLauncherArguments(const std::string& ownArguments)
{
    return ownArguments.empty() ? std::string(kElevatedSwitch) : std::string(kElevatedSwitch) + " " + ownArguments;
}

std::string resumeCommand(const std::string& exeCDPath)
{
    return "\"" + exeCDPath + "\" " + kAdditionalSwitch;
}

bool allAdditionalInstallsDone(const unsigned char* bytes, size_t count)
{
    // A short or empty read (fewer than 16 bytes) counts as not done.
    if (count < 16)
        return false;
    int ones = 0;
    for (size_t i = 0; i < 16; ++i)
        ones += bytes[i] == 1;
    return ones == 16;
}
