#include "platform/files.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace tp {

namespace {

std::expected<void, int> write_all(int fd, std::string_view text, Flush flush) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (flush == Flush::ToDisk && ::fsync(fd) != 0) return std::unexpected(errno);
    return {};
}

}  // namespace

std::expected<void, int> create_file(const std::filesystem::path& path, std::string_view text,
                                     Flush flush) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return std::unexpected(errno);
    auto written = write_all(fd, text, flush);
    // The descriptor is closed on every path, also when the write failed.
    if (::close(fd) != 0 && written) written = std::unexpected(errno);
    if (!written) ::unlink(path.c_str());
    return written;
}

std::expected<void, int> replace_file(const std::filesystem::path& path, std::string_view text) {
    // A name of its own per write: two writers at once each rename a whole
    // file into place and the later one wins.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = path;
    temp += fmt::format(".{}-{}.tmp", ::getpid(), counter.fetch_add(1));
    if (auto created = create_file(temp, text, Flush::ToDisk); !created) return created;
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temp.c_str());
        return std::unexpected(failure);
    }
    return {};
}

}  // namespace tp
