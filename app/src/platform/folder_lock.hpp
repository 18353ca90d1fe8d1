// One running game per data folder: an advisory lock on a file in the
// folder, held from start-up until the process ends (the system drops it
// when the process dies, however it dies). It keeps a second copy of the
// game from deleting or writing the files the first one is using.
#pragma once

#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tp {

inline constexpr std::string_view kLockFileName = ".lock";

class FolderLock {
  public:
    struct Failure {
        // Another process holds the folder; otherwise the lock could not be
        // taken at all (`error` says why).
        bool held = false;
        std::error_code error;
    };

    // Creates the folder and the lock file when missing, then takes the
    // lock without waiting. A folder that exists with its lock file is not
    // changed in any way, also when the lock is refused.
    static std::expected<FolderLock, Failure> take(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace tp
