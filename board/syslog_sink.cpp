// The unit's system-log receiver: a datagram socket at /dev/log whose every
// datagram is appended as one line to the syslog journal. Started by
// board/lib/unit-init before the command; it dies with its parent, which
// becomes the command, so it never outlives the sandbox.
//
//   vorn-syslog-sink SOCKET JOURNAL PARENT_PID
//
// A native host tool: it runs beside the command even when that command is a
// MIPS program under qemu-user. Only the C++ standard library and POSIX.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: vorn-syslog-sink SOCKET JOURNAL PARENT_PID\n");
        return 2;
    }
    const char *socket_path = argv[1];
    const char *journal = argv[2];
    pid_t parent = static_cast<pid_t>(atol(argv[3]));
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        return 0;  // the parent is already gone

    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        perror("vorn-syslog-sink: socket");
        return 1;
    }
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    if (strlen(socket_path) >= sizeof addr.sun_path) {
        fprintf(stderr, "vorn-syslog-sink: socket path too long\n");
        return 1;
    }
    strcpy(addr.sun_path, socket_path);
    unlink(socket_path);
    // Datagrams sent once the socket file exists queue until read, so the
    // file's appearance is the readiness signal unit-init waits for.
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        perror("vorn-syslog-sink: bind");
        return 1;
    }
    static char buf[16384 + 1];
    for (;;) {
        ssize_t n = recv(fd, buf, sizeof buf - 1, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        // One datagram, one line: drop trailing NULs and line ends, fold
        // inner line ends into blanks.
        size_t len = static_cast<size_t>(n);
        while (len > 0 && (buf[len - 1] == '\0' || buf[len - 1] == '\n'))
            --len;
        for (size_t i = 0; i < len; ++i)
            if (buf[i] == '\n' || buf[i] == '\0')
                buf[i] = ' ';
        buf[len++] = '\n';
        int out = open(journal, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (out < 0)
            continue;
        (void)!write(out, buf, len);
        close(out);
    }
}
