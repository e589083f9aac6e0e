#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// What reading a whole file found.
struct FileContents {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;  ///< The file's contents when Ok.
    std::string error;  ///< Why it could not be read when Unreadable.
};

/// Reads `path` whole. Anything but a regular file (a folder, a pipe, a device) and a file longer
/// than `maxBytes` are Unreadable; opening never waits on a pipe or device.
FileContents readWholeFile(const std::filesystem::path& path, std::size_t maxBytes = SIZE_MAX);

/// Replaces `path` with `bytes` so that a crash or kill at any moment leaves either the old file or
/// the new one: the bytes go to a temporary file in the same folder, which is synced, renamed over
/// the old file, and then the folder is synced so the rename itself is durable. Returns an empty
/// string on success, otherwise what failed; on failure the old file is untouched and the
/// temporary file is removed.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Renames `path` to the first free `<name>.corrupt-<n>` (n from 1) beside it, so a bad file is kept
/// for inspection and never overwritten. Returns the new path, or an empty path with `error` set.
std::filesystem::path moveAside(const std::filesystem::path& path, std::string& error);

}  // namespace engine
