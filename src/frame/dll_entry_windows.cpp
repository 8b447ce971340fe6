// The module's entry point on Windows. The library keeps nothing per process
// or per thread, so each notification (process attach, thread attach, thread
// detach, process detach) is answered with success and nothing else is done:
// nothing is allocated, registered or started. Both DLLs are linked
// without the C runtime's start-up code (cmake/BcxWindows.cmake), so this is
// the very function the loader calls.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) noexcept { return TRUE; }
