// System message boxes for errors and notices, owned by the installer's
// window once it exists, captioned with the program-wide window title.
// Formats are UTF-16; "%S" takes an ANSI string, "%d" a signed integer.
#pragma once

void setBoxOwner(void* window);

void showError(const wchar_t* format, ...);
void showInfo(const wchar_t* format, ...);
// The system's text for the calling thread's last error, captioned "Error";
// nothing when the system has no text for it.
void showSystemError();
