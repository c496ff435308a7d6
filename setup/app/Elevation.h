// Which level setup's processes run at. setup itself asks for the invoker's
// level; only the installation is raised, through the system's consent
// prompt, and what follows it is started at the user's level again.
#pragma once

#include <string>

// True when the process token is elevated (an administrator's full token).
bool processIsElevated();

// Starts `program` (a full path) through the "runas" verb without waiting:
// the system asks for consent where it must. False when the start fails or
// the user refuses.
bool startElevated(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder);

// As startElevated, and hands back the new process (to be closed by the
// caller), or null when the system gives none.
bool startElevatedProcess(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder,
                          void** process);

// Starts `program` at the level of the desktop's shell, that is the user's
// own level, from an elevated process. False when the system offers no such
// way (no shell, or a shell that does not take the call).
bool startAtUserLevel(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder);
