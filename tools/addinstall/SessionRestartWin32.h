// Asks Windows for a restart, as a runtime installer may when it is done.
#pragma once

// Enables SeShutdownPrivilege in the process's token (it stays enabled) and
// calls ExitWindowsEx with EWX_REBOOT. False, with the last error set, when
// the privilege or the request is refused. On success the session ends
// later, not in this call: every program's windows, this one's included,
// get WM_QUERYENDSESSION and WM_ENDSESSION, and the programs are ended.
// Under Wine the request starts "wineboot --end-session", which does just
// that for the programs of the prefix and leaves the host running.
bool requestRestart();
