// The installation folder's access list. An administrator installs into a
// folder that standard users cannot change: otherwise they could swap what
// the elevated installer writes, or what the uninstaller later deletes.
#pragma once

#include <string>

// The list Program Files has in substance, in SDDL: owned by the
// administrators; SYSTEM and administrators full control, users read and
// run; not inherited from the parent, inherited by everything below.
extern const wchar_t* const kProtectedFolderSddl;

// Gives `folder` (ANSI) that owner and list; children take the inheritable
// entries. False when it cannot be set: a file system without access lists,
// or a process without the right to change owner or list.
bool protectFolder(const std::string& folder);

// True when the process holds the administrators' group enabled in its
// token (an elevated run). A run without it would lock itself out of the
// folder it is about to fill, so it leaves the list alone.
bool runsAsAdministrator();
