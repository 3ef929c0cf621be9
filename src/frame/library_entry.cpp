// The library's load hook. Nothing the routines use is prepared here: they hold no state, so
// the hook only reports success, and unloading has nothing of the library's own to release.
#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
