// The command line of setup: "-CDPath <folder>" selects the installer run,
// "-AdditionalInstall" anywhere selects the resumed additional install.
// Switches are found by a plain, case-sensitive substring search.
#pragma once

#include <string>

struct SetupCommandLine {
    bool installerRun = false;       // "-CDPath" present
    std::string cdPath;              // everything after the switch and one separator
    bool additionalInstall = false;  // "-AdditionalInstall" present
    bool elevatedLauncher = false;   // "-Elevated" present: started through the consent prompt
};

SetupCommandLine parseCommandLine(const std::string& arguments);

// The installer run's argument text: the launcher's own arguments, then
// " -CDPath " and the setup folder. When that exceeds 1023 characters, the
// own arguments shrink to "-AdditionalInstall" if they hold it, else to
// nothing; the -CDPath part is always whole.
std::string installerArguments(const std::string& ownArguments, const std::string& setupFolder);

// The arguments of the launcher run that a launcher starts through the
// consent prompt: "-Elevated", then its own arguments. The switch keeps
// that run from asking again, and stays in the installer run's arguments.
std::string elevatedLauncherArguments(const std::string& ownArguments);

// The RunOnce command that resumes additional installations at the next logon.
std::string resumeCommand(const std::string& exeCDPath);

// True when addinstf.bin's first 16 bytes are all 1: every additional
// installer has been handled.
bool allAdditionalInstallsDone(const unsigned char* bytes, size_t count);
