#include "engine/storage/scratch_folder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace engine {

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (temporary / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine
