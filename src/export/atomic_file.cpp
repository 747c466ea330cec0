#include "export/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

namespace vyr {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// An existing symbolic link is followed, so that the file it names is replaced
// rather than the link itself.
std::string ResolveTarget(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) != nullptr) return resolved;
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RandomSuffix() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 rng{std::random_device{}() ^ static_cast<unsigned>(getpid())};
    std::string s(6, 'x');
    for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
    return s;
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : m_target(ResolveTarget(target)) {}

AtomicFile::~AtomicFile() {
    if (!m_committed) Abort();
}

void AtomicFile::Fail(int err) {
    if (m_error.empty()) m_error = m_target + ": " + std::strerror(err);
}

bool AtomicFile::Open() {
    struct stat st;
    const bool exists = stat(m_target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        Fail(EISDIR);
        return false;
    }
    // A file the user may not write stays protected, although the folder would
    // allow replacing it.
    if (exists && access(m_target.c_str(), W_OK) != 0) {
        Fail(errno);
        return false;
    }
    // A hidden name beside the target, short enough for any file-name limit.
    const std::string base = BaseOf(m_target).substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = FolderOf(m_target) + "." + base + "." + RandomSuffix();
        m_fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_tempPath = std::move(temp);
            break;
        }
        if (errno != EEXIST) break;
    }
    if (m_fd < 0) {
        Fail(errno);
        return false;
    }
    // A replaced file keeps its permissions; a new one gets the usual 0666 & ~umask.
    if (exists) fchmod(m_fd, st.st_mode & 07777);
    m_buffer.reserve(kBufferSize);
    return true;
}

void AtomicFile::WriteAll(std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0 && !Failed()) {
        const ssize_t n = write(m_fd, p, left);
        if (n < 0) {
            if (errno != EINTR) Fail(errno);
            continue;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void AtomicFile::FlushBuffer() {
    WriteAll(m_buffer);
    m_buffer.clear();
}

void AtomicFile::Write(std::string_view text) {
    if (m_fd < 0 || Failed()) return;
    if (m_buffer.size() + text.size() > kBufferSize) FlushBuffer();
    if (text.size() >= kBufferSize) {
        WriteAll(text);
    } else {
        m_buffer.append(text);
    }
}

bool AtomicFile::Commit() {
    if (m_fd < 0) {
        if (!Failed()) Fail(EBADF);
        return false;
    }
    FlushBuffer();
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 && !Failed()) Fail(errno);
    if (!Failed() && rename(m_tempPath.c_str(), m_target.c_str()) != 0) Fail(errno);
    if (Failed()) {
        Abort();
        return false;
    }
    m_committed = true;
    m_tempPath.clear();
    return true;
}

void AtomicFile::Abort() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    m_buffer.clear();
}

std::string WriteFileAtomically(const std::string& path, std::string_view text) {
    AtomicFile file(path);
    if (!file.Open()) return file.Error();
    file.Write(text);
    if (!file.Commit()) return file.Error();
    return "";
}

}  // namespace vyr
