/*
 * Locates the program's data files, searching the running executable's folder first and then an
 * install folder derived from it, and returning the first regular file found.
 */
#include "model/data_files.h"

#include <filesystem>
#include <system_error>

namespace vyr {

namespace fs = std::filesystem;

namespace {

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If /proc/self/exe cannot be read, the working folder is used instead; if that also fails,
    // current_path gives an empty path.
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

}  // namespace

std::vector<std::string> DataFolders() {
    const fs::path here = ExecutableFolder();
    // The second folder is the executable folder's parent joined with VYR_INSTALL_DATADIR and then
    // vyr.
    return {here.string(), (here.parent_path() / VYR_INSTALL_DATADIR / "vyr").string()};
}

std::string FindDataFile(const std::string& name) {
    const std::vector<std::string> folders = DataFolders();
    for (const std::string& folder : folders) {
        fs::path candidate = fs::path(folder) / name;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    // DataFolders always returns two entries, so front() is valid here.
    return (fs::path(folders.front()) / name).string();
}

}  // namespace vyr
