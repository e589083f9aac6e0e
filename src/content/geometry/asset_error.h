#pragma once

#include <stdexcept>
#include <string>

namespace content {

/// A content file that cannot be used. what() reads "<file>: <what is wrong>".
class AssetError : public std::runtime_error {
  public:
    AssetError(const std::string& file, const std::string& problem)
        : std::runtime_error(file + ": " + problem), file_(file) {}
    const std::string& file() const { return file_; }

  private:
    std::string file_;
};

}  // namespace content
