#pragma once
// A temporary folder for a benchmark's generated files (and the program's
// log), made on first use and removed with its content at exit.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vyr::bench {

class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix)
        : m_path(std::filesystem::temp_directory_path() /
                 (prefix + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_path);
        if (std::getenv("VYR_LOG") == nullptr) setenv("VYR_LOG", (m_path / "Vyr.log").c_str(), 1);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

}  // namespace vyr::bench
