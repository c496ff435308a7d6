// Restarting Windows at the end of an installation.
#pragma once

// Enables the shutdown privilege of the process and asks for a restart.
// True when the request was handed to the system; false when the privilege
// could not be enabled (the system's last error then says why).
bool restartWindows();
