#include "tools/pennaro-conv/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void guardStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is `fd` itself, since the lower ones are open by now.
        int standIn = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (standIn >= 0 && standIn != fd) ::close(standIn);
    }
}
