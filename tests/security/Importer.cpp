// The fault the planted-DLL test guards against, on purpose: a program that
// imports dsound.dll, which is not a KnownDLL, so the loader looks for it in
// the program's folder first. The test runs it once to show that a planted
// DLL of that name does get loaded in its prefix.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

int main()
{
    // Read through a volatile so that the import cannot be optimised away.
    decltype(&DirectSoundCreate) volatile create = &DirectSoundCreate;
    return create != nullptr ? 0 : 1;
}
