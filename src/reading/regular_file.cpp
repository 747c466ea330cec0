/*
 * Opens a path with POSIX calls and keeps it only when fstat shows a regular file. The descriptor
 * is then wrapped in a libstdc++ stdio_filebuf for reading as an istream. fstat tests the very
 * file opened, not the path a second time.
 */
#include "reading/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vyr {

Result OpenRegularFile(const std::string& path, int& fd) {
    // O_NONBLOCK: opening a FIFO without a writer returns at once; it has no
    // effect on reading a regular file.
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // fd keeps open's negative result here.
    if (fd < 0) return Result::Failure(path + ": " + std::strerror(errno));
    struct stat st;
    Result result;
    if (fstat(fd, &st) != 0) {
        result.error = path + ": " + std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        result.error = path + ": " + std::strerror(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        result.error = path + " is not a regular file";
    } else {
        return Result::Success();
    }
    // Every refused case closes the descriptor and sets fd to -1.
    close(fd);
    fd = -1;
    return result;
}

Result RegularFileStream::Open(const std::string& path) {
    int fd = -1;
    const Result opened = OpenRegularFile(path, fd);
    if (!opened.ok) return opened;
    m_buf = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::in);
    m_stream.rdbuf(m_buf.get());
    return opened;
}

}  // namespace vyr
