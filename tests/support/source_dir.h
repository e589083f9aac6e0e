#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace support {

/// The source tree the tests were built from (shaders, assets), as KORVATH_SOURCE_DIR names it; the
/// working folder when it is unset.
inline std::filesystem::path sourceDir() {
    const char* root = std::getenv("KORVATH_SOURCE_DIR");
    return root ? root : ".";
}

/// A file under the source tree's assets folder.
inline std::string assetPath(const std::string& relative) {
    return (sourceDir() / "assets" / relative).string();
}

}  // namespace support
