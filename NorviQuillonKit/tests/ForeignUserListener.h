#pragma once
// A listening socket that belongs to another user: a child process binds it, drops to "nobody" and
// only then listens, so the kernel reports nobody as the peer of every connection. Needs root.
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon::testing {

class ForeignUserListener {
public:
    static constexpr uid_t nobody = 65534;

    explicit ForeignUserListener(const std::filesystem::path& socket) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        child_ = ::fork();
        if (child_ < 0) throw std::runtime_error("fork");
        if (child_ == 0) serve(address, ready[1]); // only system calls from here on
        ::close(ready[1]);
        char byte = 0;
        const bool listening = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (!listening) throw std::runtime_error("the foreign listener did not start");
    }
    ~ForeignUserListener() {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    ForeignUserListener(const ForeignUserListener&) = delete;
    ForeignUserListener& operator=(const ForeignUserListener&) = delete;

private:
    [[noreturn]] static void serve(const sockaddr_un& address, int ready) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::setgid(nobody) != 0 || ::setuid(nobody) != 0 || ::listen(fd, 4) != 0)
            ::_exit(1);
        const char byte = 1;
        if (::write(ready, &byte, 1) != 1) ::_exit(1);
        // Holds the connections open until killed.
        for (;;)
            ::accept(fd, nullptr, nullptr);
    }

    pid_t child_ = -1;
};

} // namespace quillon::testing
