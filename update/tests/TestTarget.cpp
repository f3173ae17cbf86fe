// The stand-in for a program the updater keeps up to date: it notes its process ID in
// started.log beside itself, then waits until it is ended (or gives up after ten minutes, so a
// test that fails half-way leaves nothing running for long).
#include <climits>
#include <fstream>
#include <string>
#include <unistd.h>

int main()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    std::string folder(self, static_cast<size_t>(length));
    folder = folder.substr(0, folder.rfind('/'));
    {
        std::ofstream log(folder + "/started.log", std::ios::app);
        log << ::getpid() << '\n';
    }
    for (int i = 0; i < 600; ++i)
        ::sleep(1);
    return 0;
}
