// The document actions of the menus: the read-me, the manual (with the offer
// to install the document reader first) and the uninstaller. `owner` is the
// window the shell's messages belong to.
#pragma once

void openReadme(void* owner);
void openManual(void* owner);
// Starts the installed uninstall.exe; false when there is none. After a
// true result setup ends, so that the uninstaller can remove what it runs.
bool startUninstaller();
