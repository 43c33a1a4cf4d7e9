/* A process killer for crash trials, loaded with LD_PRELOAD: it counts the file operations
 * that change what is on the disk (open, write, the flushes, rename, link, unlink, mkdir,
 * rmdir) and ends the process with SIGKILL at the Nth one, as a crash or the system would:
 * no handler, no destructor, no flush of anything.
 *
 * Counting starts when the program calls quenlow_kill_shim_arm() (found with dlsym), so
 * that only the operations under trial are counted.
 *   QUENLOW_KILL_AT=N      the operation to die at, from 1; 0 or unset counts only
 *   QUENLOW_KILL_WHEN=     before (the operation does not happen), after (it happens), or
 *                          torn (a write puts half of its bytes down, then the kill)
 *   QUENLOW_KILL_NOTE=PATH the name of the operation killed at is written there first
 * quenlow_kill_shim_count() gives the operations counted so far.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

static int armed = 0;
static long counted = 0;
static long killAt = 0;
static int when = 0; /* 0 before, 1 after, 2 torn */

void quenlow_kill_shim_arm(void) {
    const char* at = getenv("QUENLOW_KILL_AT");
    const char* w = getenv("QUENLOW_KILL_WHEN");
    killAt = at ? atol(at) : 0;
    when = !w ? 0 : strcmp(w, "after") == 0 ? 1 : strcmp(w, "torn") == 0 ? 2 : 0;
    counted = 0;
    armed = 1;
}

long quenlow_kill_shim_count(void) { return counted; }

static void Die(const char* op) {
    const char* note = getenv("QUENLOW_KILL_NOTE");
    if (note) {
        /* Straight to the kernel: the calls below are the ones being counted. */
        int fd = (int)syscall(SYS_openat, AT_FDCWD, note, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            syscall(SYS_write, fd, op, strlen(op));
            syscall(SYS_close, fd);
        }
    }
    kill(getpid(), SIGKILL);
}

/* 1 when this operation is the one to die at (the kill then comes before or after it). */
static int Count(const char* op) {
    if (!armed) return 0;
    ++counted;
    if (killAt <= 0 || counted != killAt) return 0;
    if (when == 0) Die(op);
    return 1;
}

/* The next definition of the call (the C library's). Written through a void* as POSIX
 * advises: ISO C has no cast from an object pointer to a function pointer. */
#define REAL(name, var)        \
    __typeof__(&name) var = 0; \
    *(void**)(&var) = dlsym(RTLD_NEXT, #name)
#define AFTER(op, result) \
    do {                  \
        if (hit) Die(op); \
        return result;    \
    } while (0)

static mode_t ModeArg(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeArg(flags, args);
    va_end(args);
    int hit = Count("open");
    REAL(open, real);
    int r = real(path, flags, mode);
    AFTER("open", r);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeArg(flags, args);
    va_end(args);
    int hit = Count("open");
    REAL(open64, real);
    int r = real(path, flags, mode);
    AFTER("open", r);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeArg(flags, args);
    va_end(args);
    int hit = Count("open");
    REAL(openat, real);
    int r = real(dir, path, flags, mode);
    AFTER("open", r);
}

int creat(const char* path, mode_t mode) {
    int hit = Count("open");
    REAL(creat, real);
    int r = real(path, mode);
    AFTER("open", r);
}

ssize_t write(int fd, const void* data, size_t size) {
    int hit = Count("write");
    REAL(write, real);
    if (hit && when == 2 && size > 1) {
        real(fd, data, size / 2);
        Die("write (torn)");
    }
    ssize_t r = real(fd, data, size);
    AFTER("write", r);
}

int fsync(int fd) {
    int hit = Count("fsync");
    REAL(fsync, real);
    int r = real(fd);
    AFTER("fsync", r);
}

int fdatasync(int fd) {
    int hit = Count("fsync");
    REAL(fdatasync, real);
    int r = real(fd);
    AFTER("fsync", r);
}

int syncfs(int fd) {
    int hit = Count("fsync");
    REAL(syncfs, real);
    int r = real(fd);
    AFTER("fsync", r);
}

int sync_file_range(int fd, off64_t offset, off64_t size, unsigned int flags) {
    int hit = Count("fsync");
    REAL(sync_file_range, real);
    int r = real(fd, offset, size, flags);
    AFTER("fsync", r);
}

int rename(const char* from, const char* to) {
    int hit = Count("rename");
    REAL(rename, real);
    int r = real(from, to);
    AFTER("rename", r);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    int hit = Count("rename");
    REAL(renameat, real);
    int r = real(fromDir, from, toDir, to);
    AFTER("rename", r);
}

int link(const char* from, const char* to) {
    int hit = Count("link");
    REAL(link, real);
    int r = real(from, to);
    AFTER("link", r);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    int hit = Count("link");
    REAL(linkat, real);
    int r = real(fromDir, from, toDir, to, flags);
    AFTER("link", r);
}

int unlink(const char* path) {
    int hit = Count("unlink");
    REAL(unlink, real);
    int r = real(path);
    AFTER("unlink", r);
}

int unlinkat(int dir, const char* path, int flags) {
    int hit = Count("unlink");
    REAL(unlinkat, real);
    int r = real(dir, path, flags);
    AFTER("unlink", r);
}

int mkdir(const char* path, mode_t mode) {
    int hit = Count("mkdir");
    REAL(mkdir, real);
    int r = real(path, mode);
    AFTER("mkdir", r);
}

int rmdir(const char* path) {
    int hit = Count("rmdir");
    REAL(rmdir, real);
    int r = real(path);
    AFTER("rmdir", r);
}
