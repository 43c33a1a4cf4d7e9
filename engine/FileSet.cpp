#include "engine/FileSet.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    return std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool IsDir(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(std::move(name));
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes a file, or a folder and all it holds; true when nothing is left at the path.
bool RemoveTree(const std::string& path) {
    if (IsDir(path)) {
        for (const std::string& entry : Entries(path)) RemoveTree(path + "/" + entry);
        if (::rmdir(path.c_str()) == 0 || errno == ENOENT) return true;
        return false;
    }
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("Cannot write", path, n < 0 ? errno : ENOSPC);
        at += n;
        left -= std::size_t(n);
    }
}

// Flushes a folder's entries (the names of the files just made in it).
[[maybe_unused]] void SyncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail("Cannot open", dir, errno);
    // Some file systems cannot flush a folder; their entries are flushed with the files.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        int error = errno;
        ::close(fd);
        Fail("Cannot flush", dir, error);
    }
    ::close(fd);
}

// The new set's files, each created and written, then flushed once, together with the
// folder's entries. On Linux one syncfs of the file system does it; it is the one flush
// of the save (a flush per file, one after the other, was most of a save's cost: 66 files
// took 31 ms against 3 ms). It also writes out what else waits to be written on that file
// system, which on a player's device is little. Elsewhere each file is flushed, then the
// folder.
void WriteStaged(const std::string& dir, const FileSet::Files& files) {
    std::vector<int> fds;
    auto closeAll = [&fds] {
        for (int fd : fds) ::close(fd);
        fds.clear();
    };
    try {
        for (const auto& [name, bytes] : files) {
            const std::string path = dir + name;
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) Fail("Cannot create", path, errno);
            fds.push_back(fd);
            WriteAll(fd, bytes, path);
        }
#ifdef __linux__
        if (!fds.empty() && ::syncfs(fds.front()) != 0) Fail("Cannot flush", dir, errno);
#else
        for (std::size_t i = 0; i < fds.size(); ++i)
            if (::fdatasync(fds[i]) != 0 && errno != EINVAL)
                Fail("Cannot flush", dir + files[i].first, errno);
#endif
    } catch (...) {
        closeAll();
        throw;
    }
    // A close can report a write that failed late (a full network disk): the first one says.
    int closeError = 0;
    std::string failed;
    for (std::size_t i = 0; i < fds.size(); ++i)
        if (::close(fds[i]) != 0 && closeError == 0) closeError = errno, failed = dir + files[i].first;
    fds.clear();
    if (closeError != 0) Fail("Cannot write", failed, closeError);
#ifndef __linux__
    SyncDir(dir);
#endif
}

// A copy where the file system has no links (some memory cards): flushed, since the
// committed set it copies from is removed afterwards.
void CopyFile(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) Fail("Cannot read", from, errno);
    std::string bytes;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(in);
            Fail("Cannot read", from, error);
        }
        if (n == 0) break;
        bytes.append(chunk, std::size_t(n));
    }
    ::close(in);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) Fail("Cannot create", to, errno);
    try {
        WriteAll(out, bytes, to);
        if (::fdatasync(out) != 0 && errno != EINVAL) Fail("Cannot flush", to, errno);
    } catch (...) {
        ::close(out);
        ::unlink(to.c_str());
        throw;
    }
    ::close(out);
}

}  // namespace

FileSet::FileSet(std::string folder, std::vector<std::string> names, std::string stage)
    : folder_(std::move(folder)), names_(std::move(names)), stage_(std::move(stage)) {}

std::vector<std::string> FileSet::Candidates() const {
    std::vector<std::string> folders;
    if (IsDir(CommittedFolder())) folders.push_back(CommittedFolder());
    folders.push_back(folder_);
    return folders;
}

void FileSet::Write(const Files& files, const IsWhole& isWhole) {
    // A set committed by a write that was stopped is newer than the files in place; it is
    // put in place first, so that the old set stays whole while the new one is written.
    FinishCommitted(isWhole);
    RemoveStaging();

    const std::string staged = folder_ + stage_ + ".part" + UniqueSuffix();
    if (::mkdir(staged.c_str(), 0777) != 0) Fail("Cannot create", staged, errno);
    try {
        WriteStaged(staged, files);
        // The commit: from here on the new set is the newest, and whole.
        if (::rename(staged.c_str(), CommittedFolder().c_str()) != 0) Fail("Cannot commit", staged, errno);
    } catch (...) {
        RemoveTree(staged);
        throw;
    }
    try {
        Publish(CommittedFolder());
        RemoveSetFolder(CommittedFolder());
    } catch (const std::exception& e) {
        Log::Warning(std::string("The saved files are kept in ") + CommittedFolder() +
                     " and will be put in place later: " + e.what());
    }
}

void FileSet::Tidy(const IsWhole& isWhole) {
    FinishCommitted(isWhole);
    RemoveStaging();
    RemoveTemporaries();
}

bool FileSet::Delete() {
    bool removed = RemoveSetFolder(CommittedFolder());
    RemoveStaging();
    // The seal first: once it is gone the rest is no set, whatever stays.
    for (auto it = names_.rbegin(); it != names_.rend(); ++it) {
        const std::string path = folder_ + *it;
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            Log::Warning("Cannot delete " + path + ": " + std::strerror(errno));
            removed = false;
        }
    }
    RemoveTemporaries();
    return removed;
}

void FileSet::FinishCommitted(const IsWhole& isWhole) {
    const std::string committed = CommittedFolder();
    if (!IsDir(committed)) {
        // Whatever else has the name is none of ours, and would stop every commit.
        ::unlink(committed.c_str());
        return;
    }
    // A committed set that is not whole was being removed: the files in place are whole.
    if (isWhole(committed)) Publish(committed);
    if (!RemoveSetFolder(committed)) Fail("Cannot remove", committed, errno);
}

void FileSet::Publish(const std::string& from) {
    // Each file is whole under its name at every instant (a link is renamed over it). The
    // old seal goes first and the new one comes last, so that a reader that knows nothing
    // of the committed set (an earlier version) finds no set rather than a mix of two.
    if (!names_.empty() && ::unlink((folder_ + names_.back()).c_str()) != 0 && errno != ENOENT)
        Fail("Cannot delete", folder_ + names_.back(), errno);
    for (const std::string& name : names_) {
        const std::string source = from + name, target = folder_ + name;
        const std::string temp = target + ".tmp" + UniqueSuffix();
        ::unlink(temp.c_str());  // left by an earlier run of the same process number
        if (::link(source.c_str(), temp.c_str()) != 0) {
            const int error = errno;
            if (error != EPERM && error != EXDEV && error != EOPNOTSUPP && error != EMLINK && error != ENOSYS)
                Fail("Cannot link", temp, error);
            CopyFile(source, temp);
        }
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            const int error = errno;
            ::unlink(temp.c_str());
            Fail("Cannot replace", target, error);
        }
    }
}

bool FileSet::RemoveSetFolder(const std::string& dir) const {
    if (!IsDir(dir)) return true;
    // Its seal first: a removal cut short leaves no whole set behind.
    if (!names_.empty()) ::unlink((dir + names_.back()).c_str());
    return RemoveTree(dir);
}

void FileSet::RemoveStaging() const {
    // A folder is staged under "<stage>.part...": written by a writer that was stopped
    // before its commit, it is no set and never will be.
    const std::string prefix = stage_.substr(1) + ".part";
    for (const std::string& entry : Entries(folder_))
        if (entry.starts_with(prefix)) RemoveTree(folder_ + "/" + entry);
}

void FileSet::RemoveTemporaries() const {
    // A link or copy stopped before its rename leaves "<name>.tmp...": never read.
    for (const std::string& entry : Entries(folder_)) {
        std::size_t tmp = entry.find(".tmp");
        if (tmp == std::string::npos) continue;
        if (std::find(names_.begin(), names_.end(), "/" + entry.substr(0, tmp)) != names_.end())
            ::unlink((folder_ + "/" + entry).c_str());
    }
}

}  // namespace engine
