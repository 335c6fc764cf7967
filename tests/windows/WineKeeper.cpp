// Holds Wine's desktop and services for as long as it runs, for scripts/test-windows: the
// desktop it asks for is started on its output, not on a test's, and nothing ends while it lives.
#include <windows.h>

int main() {
    GetDesktopWindow();
    Sleep(INFINITE);
    return 0;
}
