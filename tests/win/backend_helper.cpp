// The program the Windows back-end checks start:
//   backend_helper exit N     ends with exit code N
//   backend_helper sleep MS   sleeps MS milliseconds, then ends with 0
//   backend_helper args ...   ends with the number of parameters after "args"
#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "exit") == 0)
        return std::atoi(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "sleep") == 0) {
        Sleep(DWORD(std::atoi(argv[2])));
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "args") == 0)
        return argc - 2;
    return 100;
}
