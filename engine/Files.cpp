#include "engine/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Reads a regular file into out, at most limit bytes (and one more to tell a longer file).
// O_NONBLOCK keeps a FIFO put in a file's place from stopping the game in open().
ReadStatus ReadInto(const std::string& path, std::size_t limit, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadStatus::Unreadable;
    }
    if (std::uint64_t(info.st_size) > limit) {
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    out.reserve(std::size_t(info.st_size));
    char chunk[16384];
    for (;;) {
        // The size may have changed since fstat: the limit is kept on what is read.
        std::size_t room = std::min(sizeof chunk, limit + 1 - out.size());
        ssize_t n = ::read(fd, chunk, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return ReadStatus::Unreadable;
        }
        if (n == 0) break;
        out.append(chunk, std::size_t(n));
        if (out.size() > limit) {
            ::close(fd);
            out.clear();
            return ReadStatus::TooLarge;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

// A name no other writer of the same file uses at the same time: the process and a
// counter, so two threads saving the same file never share a temporary file.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

void WriteAllTo(int fd, std::string_view data, const std::string& temp) {
    const char* at = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("Cannot write", temp, n < 0 ? errno : ENOSPC);
        at += n;
        left -= std::size_t(n);
    }
    // Without this the rename may reach the disk before the data does, and a power cut
    // leaves an empty file under the old name. It costs a disk flush per save, which the
    // game pays only when the player's state changes.
    if (::fdatasync(fd) != 0 && errno != EINVAL) Fail("Cannot flush", temp, errno);
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path) {
    std::string bytes;
    if (ReadInto(path, std::numeric_limits<std::size_t>::max() - 1, bytes) != ReadStatus::Ok)
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
    std::optional<std::string> bytes = ReadFile(path);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

BoundedRead ReadFileAtMost(const std::string& path, std::size_t maxBytes) {
    BoundedRead read;
    read.status = ReadInto(path, maxBytes, read.bytes);
    return read;
}

void WriteFileAtomic(const std::string& path, std::string_view data, unsigned mode) {
    const std::string temp = TemporaryName(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
    if (fd < 0) Fail("Cannot create", temp, errno);
    try {
        WriteAllTo(fd, data, temp);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail("Cannot write", temp, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail("Cannot replace", path, error);
    }
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool MakeDirs(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool Remove(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> ListDir(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace engine
