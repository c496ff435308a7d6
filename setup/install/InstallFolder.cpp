/*
 * Puts the game's folder below a parent folder; for a chosen folder, a drive path is required.
 */
#include "InstallFolder.h"

std::string defaultInstallFolder(const std::string& programFiles, const std::string& gameDir)
{
    return programFiles + "\\" + gameDir;
}

bool chosenInstallFolder(const std::string& chosen, const std::string& gameDir, std::string& out)
{
    // "D:" is too short; "D:\" gives "D:\Game" without a doubled backslash.
    if (chosen.size() < 3 || chosen[1] != ':')
        return false;
    std::string folder = chosen;
    if (folder.back() != '\\')
        folder += '\\';
    out = folder + gameDir;
    return true;
}
