/* Preloaded into a program under test: counts the file operations (open,
 * write, fsync, rename, link, unlink) on paths inside CB_KILL_DIR, and on the
 * descriptors opened there, and SIGKILLs the process just before operation
 * number CB_KILL_AT. So a test can stop a program at every step of what it
 * does to its files, one run per step. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* Descriptors at or above this number are not tracked, so operations on them go through uncounted. */
#define MAX_FDS 4096

static const char* dir;
static size_t dirLen;
/* Stays -1 when CB_KILL_AT is unset; the count starts at 1, so neither -1 nor 0 is ever reached
   and the program runs to its end. */
static long killAt = -1;
static long count;
static unsigned char watched[MAX_FDS];

/* Runs as the library is loaded, before main. Until then dir is null, so no path matches and
   nothing is counted. */
__attribute__((constructor)) static void setUp(void) {
    dir = getenv("CB_KILL_DIR");
    dirLen = dir ? strlen(dir) : 0;
    const char* at = getenv("CB_KILL_AT");
    if (at) killAt = atol(at);
}

static int inDir(const char* path) {
    /* Compares text only: with dir "/tmp/a", "/tmp/a" and "/tmp/a/x" match but "/tmp/ab" does not.
       Paths are not resolved, so the program must spell them as CB_KILL_DIR does, which should
       have no trailing slash. */
    return dir && path && strncmp(path, dir, dirLen) == 0 && (path[dirLen] == '/' || path[dirLen] == 0);
}

static void step(void) {
    /* Callers run this before the real call, so with CB_KILL_AT 3 two operations have been issued
       and the third never starts. SIGKILL cannot be caught, so no handler or exit-time flush runs. */
    if (++count == killAt) raise(SIGKILL);
}

static int watchedFd(int fd) { return fd >= 0 && fd < MAX_FDS && watched[fd]; }

static void track(int fd, const char* path) {
    /* Writes 0 as well as 1, so a reused number does not keep an old mark. A failed open gives -1
       and is skipped. */
    if (fd >= 0 && fd < MAX_FDS) watched[fd] = (unsigned char)inDir(path);
}

/* RTLD_NEXT finds the definition after this library's own; calling the function by name would come
   back to the wrapper. The pointer is looked up once per wrapper and kept. */
#define REAL(name, type) \
    static type real_##name; \
    if (!real_##name) real_##name = (type)dlsym(RTLD_NEXT, #name)

static int openWith(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    typedef int (*openat_t)(int, const char*, int, ...);
    REAL(openat, openat_t);
    (void)name;
    /* Counted before the outcome is known, so failed and read-only opens take a number too. */
    if (inDir(path)) step();
    int fd = real_openat(dirfd, path, flags, mode);
    track(fd, path);
    return fd;
}

/* The mode is an optional argument, read when flags has a bit of O_CREAT or O_TMPFILE and left 0
   otherwise. */
#define MODE_ARG(flags) \
    mode_t mode = 0; \
    if ((flags) & (O_CREAT | O_TMPFILE)) { \
        va_list ap; \
        va_start(ap, flags); \
        mode = (mode_t)va_arg(ap, int); \
        va_end(ap); \
    }

int open(const char* path, int flags, ...) {
    MODE_ARG(flags);
    /* With AT_FDCWD openat resolves paths as open does, so one real function serves all four
       wrappers. */
    return openWith("open", AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    MODE_ARG(flags);
    return openWith("open64", AT_FDCWD, path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...) {
    MODE_ARG(flags);
    return openWith("openat", dirfd, path, flags, mode);
}
int openat64(int dirfd, const char* path, int flags, ...) {
    MODE_ARG(flags);
    return openWith("openat64", dirfd, path, flags, mode);
}

int close(int fd) {
    typedef int (*close_t)(int);
    REAL(close, close_t);
    /* Not a counted step. The mark goes before the real close, since afterwards another thread
       could be given the same number and lose its own mark. */
    if (fd >= 0 && fd < MAX_FDS) watched[fd] = 0;
    return real_close(fd);
}

ssize_t write(int fd, const void* buf, size_t n) {
    typedef ssize_t (*write_t)(int, const void*, size_t);
    REAL(write, write_t);
    /* Killed here, none of this call's bytes are written, while data from earlier writes remains
       with the kernel. */
    if (watchedFd(fd)) step();
    return real_write(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t off) {
    typedef ssize_t (*pwrite_t)(int, const void*, size_t, off_t);
    REAL(pwrite, pwrite_t);
    if (watchedFd(fd)) step();
    return real_pwrite(fd, buf, n, off);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off) {
    typedef ssize_t (*pwrite_t)(int, const void*, size_t, off_t);
    REAL(pwrite64, pwrite_t);
    if (watchedFd(fd)) step();
    return real_pwrite64(fd, buf, n, off);
}
ssize_t writev(int fd, const struct iovec* iov, int n) {
    typedef ssize_t (*writev_t)(int, const struct iovec*, int);
    REAL(writev, writev_t);
    if (watchedFd(fd)) step();
    return real_writev(fd, iov, n);
}
/* Truncation changes file contents, so it takes a number like a write. */
int ftruncate(int fd, off_t len) {
    typedef int (*ftruncate_t)(int, off_t);
    REAL(ftruncate, ftruncate_t);
    if (watchedFd(fd)) step();
    return real_ftruncate(fd, len);
}
int ftruncate64(int fd, off_t len) {
    typedef int (*ftruncate_t)(int, off_t);
    REAL(ftruncate64, ftruncate_t);
    if (watchedFd(fd)) step();
    return real_ftruncate64(fd, len);
}
int fsync(int fd) {
    typedef int (*fsync_t)(int);
    REAL(fsync, fsync_t);
    if (watchedFd(fd)) step();
    return real_fsync(fd);
}
int fdatasync(int fd) {
    typedef int (*fsync_t)(int);
    REAL(fdatasync, fsync_t);
    if (watchedFd(fd)) step();
    return real_fdatasync(fd);
}
int rename(const char* from, const char* to) {
    typedef int (*rename_t)(const char*, const char*);
    REAL(rename, rename_t);
    /* Either end inside the directory is enough, and a move within it still counts once. */
    if (inDir(from) || inDir(to)) step();
    return real_rename(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    typedef int (*renameat_t)(int, const char*, int, const char*);
    REAL(renameat, renameat_t);
    /* Only the path texts are tested; the directory descriptors are just passed on. */
    if (inDir(from) || inDir(to)) step();
    return real_renameat(fromDir, from, toDir, to);
}
int link(const char* from, const char* to) {
    typedef int (*link_t)(const char*, const char*);
    REAL(link, link_t);
    if (inDir(from) || inDir(to)) step();
    return real_link(from, to);
}
int unlink(const char* path) {
    typedef int (*unlink_t)(const char*);
    REAL(unlink, unlink_t);
    if (inDir(path)) step();
    return real_unlink(path);
}
