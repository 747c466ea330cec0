#include "export/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

namespace vyr {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// The temporary files in progress, kept where a signal handler can reach them
// without allocating: a slot is claimed, filled, then marked ready.
enum SlotState : int { kFree = 0, kFilling = 1, kReady = 2 };
struct PendingSlot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
constexpr int kSlots = 8;
PendingSlot g_pending[kSlots];
static_assert(std::atomic<int>::is_always_lock_free);

int Register(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int n = 0; n < kSlots; ++n) {
        int expected = kFree;
        if (g_pending[n].state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(g_pending[n].path, path.c_str(), path.size() + 1);
            g_pending[n].state.store(kReady);
            return n;
        }
    }
    return -1;
}

// The file a chain of symbolic links ends at, whether or not it exists.
std::string FollowLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char buf[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
        if (n < 0) return path;
        std::string next(buf, static_cast<std::size_t>(n));
        if (next.empty() || next[0] != '/') {
            const std::size_t slash = path.rfind('/');
            if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        }
        path = std::move(next);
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

// The folder as the user would name it: "." for the current one.
std::string ShownFolder(const std::string& folder) {
    if (folder.empty()) return ".";
    if (folder.size() > 1 && folder.back() == '/') return folder.substr(0, folder.size() - 1);
    return folder;
}

std::string RandomSuffix() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 rng{std::random_device{}() ^ static_cast<unsigned>(getpid())};
    std::string s(6, 'x');
    for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
    return s;
}

}  // namespace

void RemovePendingTemporaryFiles() {
    for (PendingSlot& slot : g_pending)
        if (slot.state.load() == kReady) unlink(slot.path);
}

AtomicFile::AtomicFile(std::string target) : m_target(std::move(target)) {}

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
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a FIFO is written into, never replaced by a file.
        m_direct = true;
        m_fd = open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0) {
            Fail(errno);
            return false;
        }
        m_buffer.reserve(kBufferSize);
        return true;
    }
    // The file a symbolic link names is replaced (or, for a dangling link,
    // created) rather than the link itself.
    m_target = FollowLinks(m_target);
    // A file the user may not write stays protected, although the folder would
    // allow replacing it.
    if (exists && access(m_target.c_str(), W_OK) != 0) {
        Fail(errno);
        return false;
    }
    return OpenTemporary(exists, st.st_mode);
}

bool AtomicFile::OpenTemporary(bool exists, unsigned mode) {
    // A hidden name beside the target, short enough for any file-name limit.
    const std::string folder = FolderOf(m_target);
    const std::string base = BaseOf(m_target).substr(0, 200);
    int err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = folder + "." + base + "." + RandomSuffix();
        m_fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_tempPath = std::move(temp);
            break;
        }
        err = errno;
        if (err != EEXIST) break;
    }
    if (m_fd < 0) {
        m_error = m_target + ": cannot create a temporary file in " + ShownFolder(folder) + ": " +
                  std::strerror(err);
        return false;
    }
    m_slot = Register(m_tempPath);
    // A replaced file keeps its permissions; a new one gets the usual 0666 & ~umask.
    if (exists) fchmod(m_fd, mode & 07777);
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
    // On disk before the rename, so that a crash never leaves an empty file
    // in place of the old one.
    if (!m_direct && !Failed() && fsync(m_fd) != 0) Fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 && !Failed()) Fail(errno);
    if (!m_direct && !Failed() && rename(m_tempPath.c_str(), m_target.c_str()) != 0) Fail(errno);
    if (Failed()) {
        Abort();
        return false;
    }
    Unregister();
    m_committed = true;
    m_tempPath.clear();
    return true;
}

void AtomicFile::Unregister() {
    if (m_slot >= 0) g_pending[m_slot].state.store(kFree);
    m_slot = -1;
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
    Unregister();
    m_buffer.clear();
}

void AtomicFile::AbortWith(const std::string& message) {
    if (m_error.empty()) m_error = message;
    Abort();
}

Result WriteFileAtomically(const std::string& path, std::string_view text) {
    AtomicFile file(path);
    if (!file.Open()) return Result::Failure(file.Error());
    file.Write(text);
    if (!file.Commit()) return Result::Failure(file.Error());
    return Result::Success();
}

}  // namespace vyr
