// The private folder that holds the installer run's program copy, unrar.dll
// and Back.ogg while it runs. Its name is random and new for every run. An
// elevated process makes it under the Windows folder's Temp with an access
// list that lets only administrators and SYSTEM in, so that no standard user
// can plant, swap or link anything there; a process at the user's level
// makes it in the user's own temporary folder. Every file is created new,
// from an open handle of its source.
#pragma once

#include <string>

namespace staging {

// The file names inside the folder.
extern const wchar_t kProgram[];
extern const wchar_t kLibrary[];
extern const wchar_t kMusic[];

// Launcher: makes a new folder and copies `program` into it as kProgram,
// `medium` + "unrar.dll" as kLibrary and `medium` + "MainMedia\Back.ogg" as
// kMusic (a missing support file is left out). `medium` ends with a
// backslash. False, with nothing left behind, when the folder or the
// program copy cannot be made.
bool stageInstaller(const std::wstring& program, const std::wstring& medium, std::wstring& folder,
                    std::wstring& programCopy);

// Removes a folder made by stageInstaller whose program was never started.
void discard(const std::wstring& folder);

// Installer run: takes its own module's folder when that is a folder this
// process's level stages into, else makes a new one with the support files
// from `medium`. Holds kLibrary and kMusic open with writers and deleters
// shut out until release(). False when there is no folder to work from.
bool openForInstaller(const std::wstring& medium);

// The installer run's folder, with a trailing backslash; empty before
// openForInstaller.
const std::wstring& folder();

// `path` in the ANSI code page, in its short form when the long form would
// lose characters there; empty when neither fits.
std::string ansiForm(const std::wstring& path);

// A file of the installer run's folder, in the ANSI code page (its short
// form when the ANSI form would lose characters); empty without a folder.
std::string ansiPath(const wchar_t* name);

// The end of the installer run: closes the held files and removes the
// folder. What cannot go while the process lives (its own program, the
// loaded library) is removed by the system's command processor, started
// here, once this process has ended.
void release();

} // namespace staging
