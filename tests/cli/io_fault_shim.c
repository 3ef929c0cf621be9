/* Faults injected into the quillane command under test, loaded with LD_PRELOAD. Files whose
 * path contains QUILLANE_FAULT_PATH are watched:
 *   QUILLANE_FAULT_READ_AFTER=N  reads fail with EIO once N bytes have been read;
 *   QUILLANE_FAULT_READ_DELAY_MS=N  each read waits N milliseconds first (a slow device);
 *   QUILLANE_FAULT_CLOSE=1       close closes the file, then reports EIO;
 *   QUILLANE_FAULT_SIGNAL=S      the first write raises signal S (before writing anything);
 *   QUILLANE_FAULT_UNLINK_SIGNAL=S  unlinking a watched path raises signal S first (a second
 *                                   signal arriving during a clean-up).
 * An unnamed file (O_TMPFILE) is watched as if its path were "(unnamed).quillane-";
 * QUILLANE_FAULT_NO_TMPFILE=1 makes O_TMPFILE fail with EOPNOTSUPP, as on a file system
 * without it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <sys/types.h>
#include <unistd.h>

/* Stands in front of the C library's open, read, write, close and unlink: each wrapper finds the
   next definition of its own name with dlsym and forwards to it, adding a fault where one is asked
   for. Opening decides from the path whether a descriptor is watched and records that in tables
   indexed by descriptor, because later calls receive only the number. Reads also keep a running
   byte count there, and closing clears the flag. The settings are read from the environment on
   every call, not cached. */
enum { watchedLimit = 1024 };
static char watched[watchedLimit];
static long long readSoFar[watchedLimit];

/* Both entries are rewritten on each successful open because the kernel reuses descriptor numbers:
   a new file must not inherit the byte count of an earlier one. Descriptors of 1024 and above are
   not recorded, so they are never faulted. */
static void watchIfNamed(int fd, const char *path) {
  const char *pattern = getenv("QUILLANE_FAULT_PATH");
  if (fd >= 0 && fd < watchedLimit && pattern != NULL && path != NULL) {
    watched[fd] = strstr(path, pattern) != NULL;
    readSoFar[fd] = 0;
  }
}

static int isWatched(int fd) { return fd >= 0 && fd < watchedLimit && watched[fd]; }

/* The mode exists in the argument list only when the flags call for it; reading it in other cases
   would be undefined behaviour, so 0 is passed on instead. */
static mode_t modeArgument(int flags, va_list arguments) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(arguments, int) : 0;
}

/* O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared; testing for any common
   bit would also match a plain directory open. */
static int isUnnamed(int flags) { return (flags & O_TMPFILE) == O_TMPFILE; }

static const char *shownPath(int flags, const char *path) {
  return isUnnamed(flags) ? "(unnamed).quillane-" : path;
}

static int refusedUnnamed(int flags) {
  if (!isUnnamed(flags) || getenv("QUILLANE_FAULT_NO_TMPFILE") == NULL) return 0;
  errno = EOPNOTSUPP;
  return 1;
}

#define OPEN_WRAPPER(name)                                                        \
  int name(const char *path, int flags, ...) {                                   \
    static int (*real)(const char *, int, ...);                                  \
    if (!real) real = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, #name);  \
    va_list arguments;                                                           \
    va_start(arguments, flags);                                                  \
    const mode_t mode = modeArgument(flags, arguments);                          \
    va_end(arguments);                                                           \
    if (refusedUnnamed(flags)) return -1;                                        \
    const int fd = real(path, flags, mode);                                      \
    watchIfNamed(fd, shownPath(flags, path));                                    \
    return fd;                                                                   \
  }
OPEN_WRAPPER(open)
OPEN_WRAPPER(open64)

#define OPENAT_WRAPPER(name)                                                                 \
  int name(int directory, const char *path, int flags, ...) {                               \
    static int (*real)(int, const char *, int, ...);                                        \
    if (!real) real = (int (*)(int, const char *, int, ...))dlsym(RTLD_NEXT, #name);        \
    va_list arguments;                                                                      \
    va_start(arguments, flags);                                                             \
    const mode_t mode = modeArgument(flags, arguments);                                     \
    va_end(arguments);                                                                      \
    if (refusedUnnamed(flags)) return -1;                                                   \
    const int fd = real(directory, path, flags, mode);                                      \
    watchIfNamed(fd, shownPath(flags, path));                                               \
    return fd;                                                                              \
  }
OPENAT_WRAPPER(openat)
OPENAT_WRAPPER(openat64)

static ssize_t faultyRead(int fd, size_t count) {
  /* The result has three meanings: -2 for no limit, -1 for a failure with errno set, and otherwise
     the number of bytes this read may still take. */
  const char *after = getenv("QUILLANE_FAULT_READ_AFTER");
  if (!isWatched(fd) || after == NULL) return -2;
  const long long limit = atoll(after);
  if (readSoFar[fd] >= limit) {
    errno = EIO;
    return -1;
  }
  /* With a limit of 10, 7 bytes read and 8 asked for, this allows 3; the next read finds 10 >= 10
     and fails. */
  return (ssize_t)(limit - readSoFar[fd] < (long long)count ? limit - readSoFar[fd] : (long long)count);
}

static void delayIfAsked(int fd) {
  const char *delay = getenv("QUILLANE_FAULT_READ_DELAY_MS");
  if (!isWatched(fd) || delay == NULL) return;
  /* An interrupted sleep sets errno, which must not leak into a read that then succeeds. */
  const int saved = errno;
  const long milliseconds = atol(delay);
  /* The nanosecond part must stay below one second: 1500 ms becomes 1 s and 500000000 ns. */
  struct timespec wait = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  /* An interrupted nanosleep stores the time left in its second argument, so the loop resumes with
     the remainder and signals do not shorten the delay. */
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
  errno = saved;
}

ssize_t read(int fd, void *buffer, size_t count) {
  static ssize_t (*real)(int, void *, size_t);
  if (!real) real = (ssize_t(*)(int, void *, size_t))dlsym(RTLD_NEXT, "read");
  delayIfAsked(fd);
  const ssize_t allowed = faultyRead(fd, count);
  if (allowed == -1) return -1;
  const ssize_t got = real(fd, buffer, allowed >= 0 ? (size_t)allowed : count);
  /* Counts what was really delivered, which may be less than allowed; end of file and errors leave
     the count alone. */
  if (got > 0 && isWatched(fd)) readSoFar[fd] += got;
  return got;
}

/* The C library's fortified headers can turn read into this call, which would otherwise bypass the
   wrapper above. */
ssize_t __read_chk(int fd, void *buffer, size_t count, size_t size) {
  (void)size;
  return read(fd, buffer, count);
}

ssize_t write(int fd, const void *buffer, size_t count) {
  static ssize_t (*real)(int, const void *, size_t);
  if (!real) real = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
  const char *signalNumber = getenv("QUILLANE_FAULT_SIGNAL");
  /* If the signal is handled and the handler returns, the write goes ahead, and the next watched
     write raises again. */
  if (isWatched(fd) && signalNumber != NULL) raise(atoi(signalNumber));
  return real(fd, buffer, count);
}

int close(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "close");
  /* Must be worked out before the flag is cleared on the next line. */
  const int faulty = isWatched(fd) && getenv("QUILLANE_FAULT_CLOSE") != NULL;
  /* Cleared before the real close, since from then on another thread's open may receive the same
     number and set the flag anew. */
  if (fd >= 0 && fd < watchedLimit) watched[fd] = 0;
  const int result = real(fd);
  if (faulty) {
    errno = EIO;
    return -1;
  }
  return result;
}

int unlink(const char *path) {
  static int (*real)(const char *);
  if (!real) real = (int (*)(const char *))dlsym(RTLD_NEXT, "unlink");
  const char *pattern = getenv("QUILLANE_FAULT_PATH");
  const char *signalNumber = getenv("QUILLANE_FAULT_UNLINK_SIGNAL");
  /* Matched by path, not through the table, as unlinking involves no descriptor. */
  if (pattern != NULL && signalNumber != NULL && path != NULL && strstr(path, pattern) != NULL) {
    raise(atoi(signalNumber));
  }
  return real(path);
}

/* Resolved before any signal handler can need them. */
__attribute__((constructor)) static void resolveEarly(void) {
  /* These calls only make each wrapper fill its static pointer, because dlsym is not
     async-signal-safe. Descriptor -1 is never watched, so no fault fires here. */
  unlink("");
  close(-1);
  write(-1, "", 0);
}
