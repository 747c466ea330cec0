#include "model/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vyr {

int OpenRegularFile(const std::string& path, std::string* error) {
    // O_NONBLOCK: opening a FIFO without a writer returns at once; it has no
    // effect on reading a regular file.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        *error = path + ": " + std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        *error = path + ": " + std::strerror(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        *error = path + " is not a regular file";
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

std::string RegularFileStream::Open(const std::string& path) {
    std::string error;
    const int fd = OpenRegularFile(path, &error);
    if (fd < 0) return error;
    m_buf = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::in);
    m_stream.rdbuf(m_buf.get());
    return "";
}

}  // namespace vyr
