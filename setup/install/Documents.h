// The document actions of the menus: the read-me, the manual (with the offer
// to install the document reader first), the uninstaller, and leaving.
#pragma once

void openReadme();
void openManual();
void startUninstaller();
