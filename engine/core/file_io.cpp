// Whole-file reads and writes on POSIX calls, so every error has its errno and nothing throws.
#include "engine/core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Far beyond any content file, replay or sound of ours.
constexpr off_t MAX_READ_BYTES = off_t{256} << 20;

std::string Reason(const char* doing) {
    return std::string(doing) + ": " + std::strerror(errno);
}

// Writes every byte, retrying short writes and interrupts.
bool WriteAll(int fd, const char* p, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot open");
        return false;
    }
    // Only regular files: a directory reads as an error, and a device or pipe (/dev/zero) could
    // feed bytes without end.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a directory, not a file" : "is not a regular file";
        ::close(fd);
        return false;
    }
    if (st.st_size > MAX_READ_BYTES) {
        error = "is larger than " + std::to_string(MAX_READ_BYTES >> 20) + " MiB";
        ::close(fd);
        return false;
    }
    text.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason("read error");
            ::close(fd);
            text.clear();
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& error) {
    struct stat st {};
    const bool inPlace = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    const std::string target = inPlace ? path : path + ".tmp-" + std::to_string(::getpid());
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    const int fd = ::open(target.c_str(), flags, 0644);
    if (fd < 0) {
        error = Reason("cannot create");
        return false;
    }
    bool ok = WriteAll(fd, static_cast<const char*>(data), size);
    if (!ok) error = Reason("write error");
    // Regular files are synced before the rename, so a crash never leaves a renamed empty file.
    if (ok && !inPlace && ::fsync(fd) != 0) {
        ok = false;
        error = Reason("cannot sync");
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Reason("write error");
    }
    if (!inPlace) {
        if (ok && ::rename(target.c_str(), path.c_str()) != 0) {
            ok = false;
            error = Reason("cannot rename the finished file into place");
        }
        if (!ok) ::unlink(target.c_str());
    }
    return ok;
}

}  // namespace engine
