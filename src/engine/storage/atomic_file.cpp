/*
 * Reads whole files up to a size limit, and replaces files so that the path holds either the old
 * bytes or the new ones. A replacement is written to a sibling temporary file, synced and closed
 * before a rename puts it over the target; the folder is synced last so that the rename itself
 * lasts. A file can also be moved out of the way under a numbered name. Failures come back as text
 * built from errno, and where that text is the return value, an empty string means success.
 */
#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// The error arrives as a number, read by the caller before the formatting here can change errno.
std::string describe(std::string_view what, const std::filesystem::path& path, int error) {
    return fmt::format("{} {}: {}", what, path.string(), std::strerror(error));
}

/// Closes a descriptor on every exit path; close errors on files we wrote are checked explicitly.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    /// Returns 0 or the errno of a failed close.
    int close() {
        int result = ::close(fd_);
        // Forgotten even when the close failed, so the destructor cannot close a number that may
        // by then belong to another file.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// Returns 0 or an errno. A write may take only part of the bytes: if 4 of 10 are taken, the next
// pass offers the remaining 6.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

// A bare file name has an empty parent, which cannot be opened, so the current folder stands in
// for it.
std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

/// Makes renames and creations inside the folder durable.
std::string syncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return describe("cannot open folder", folder, errno);
    if (::fsync(fd.get()) != 0) return describe("cannot sync folder", folder, errno);
    return {};
}

// A failure can leave a partial file behind; writeFileAtomically removes it.
std::string writeAndSync(const std::filesystem::path& path, std::string_view bytes) {
    // Non-blocking so that a pipe left where the temporary file goes fails rather than waits.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644));
    if (!fd.valid()) return describe("cannot create", path, errno);
    if (int error = writeAll(fd.get(), bytes)) return describe("cannot write", path, error);
    if (::fsync(fd.get()) != 0) return describe("cannot sync", path, errno);
    if (int error = fd.close()) return describe("cannot close", path, error);
    return {};
}

}  // namespace

FileContents readWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileContents result;
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes; the flag changes
    // nothing for a regular file, and anything else is refused below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        // A missing file is no error: the result goes back as constructed, without error text.
        if (errno == ENOENT) return result;
        result.status = FileContents::Status::Unreadable;
        result.error = describe("cannot open", path, errno);
        return result;
    }
    // Set ahead so that every early return below reports failure; only reaching the end of the
    // file changes it to Ok.
    result.status = FileContents::Status::Unreadable;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        result.error = describe("cannot inspect", path, errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = fmt::format("{} is not a regular file", path.string());
        return result;
    }
    const auto tooLong = [&] {
        result.error = fmt::format("{} is longer than {} bytes", path.string(), maxBytes);
        result.bytes.clear();
        return result;
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLong();
    char buffer[8192];
    for (;;) {
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            result.error = describe("cannot read", path, errno);
            result.bytes.clear();
            return result;
        }
        if (count == 0) break;
        // The file may grow while it is read.
        if (static_cast<size_t>(count) > maxBytes - result.bytes.size()) return tooLong();
        // The check above keeps the total within maxBytes, so its subtraction cannot wrap: with a
        // limit of 10000 and 8192 held, at most 1808 more are accepted.
        result.bytes.append(buffer, static_cast<size_t>(count));
    }
    result.status = FileContents::Status::Ok;
    return result;
}

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::string error = writeAndSync(temporary, bytes);
    // Renamed only after a full write and sync, so a partial temporary file never replaces the
    // target.
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = describe("cannot replace", path, errno);
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    // The new contents are already in place here, so an error means they may not survive a crash,
    // not that the old file remains.
    return syncFolder(folderOf(path));
}

std::filesystem::path moveAside(const std::filesystem::path& path, std::string& error) {
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = path;
        aside += fmt::format(".corrupt-{}", n);
        struct stat info {};
        // lstat does not follow links, so even a dangling link counts as a taken name. With
        // .corrupt-1 present, the file becomes .corrupt-2.
        if (::lstat(aside.c_str(), &info) == 0) continue;
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            error = describe("cannot set aside", path, errno);
            return {};
        }
        syncFolder(folderOf(path));
        return aside;
    }
    // Names 1 to 9999 are all taken, and the file keeps its own name.
    error = fmt::format("no free name to set aside {}", path.string());
    return {};
}

}  // namespace engine
