#include "platform/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tp {

namespace {

std::error_code errno_code() {
    return std::error_code(errno, std::generic_category());
}

}  // namespace

std::expected<FolderLock, FolderLock::Failure> FolderLock::take(
    const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(Failure{false, ec});
    // Close-on-exec: a program the game starts (the file manager) must not
    // inherit the lock and keep it after the game has ended.
    const auto file = folder / kLockFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return std::unexpected(Failure{false, errno_code()});
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const Failure failure{errno == EWOULDBLOCK, errno_code()};
        ::close(fd);
        return std::unexpected(failure);
    }
    return FolderLock(fd);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tp
