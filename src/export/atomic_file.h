#pragma once
// Safe writing of an output file: the text goes to a temporary file in the
// target's folder, which replaces the target only once it is complete and on
// disk. A failed or abandoned write removes the temporary file and leaves any
// existing target untouched. A target that exists but is no regular file (a
// device, a FIFO, /dev/stdout) is never replaced: the text goes straight into it.
#include <string>
#include <string_view>

#include "model/result.h"

namespace vyr {

class AtomicFile {
  public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();  // abandons the write unless Commit succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file (or opens the special file). False, with
    // Error() set, when it cannot be.
    bool Open();
    // Buffered; the first failure is kept and later writes are ignored.
    void Write(std::string_view text);
    // Writes what is buffered, syncs and closes the file and renames it over
    // the target.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Abort();
    // Gives up with this message ("TARGET: cause"), removing the temporary file.
    void AbortWith(const std::string& message);

    bool Failed() const { return !m_error.empty(); }
    // "TARGET: cause" after a failure, else empty.
    const std::string& Error() const { return m_error; }
    // The file that Commit replaces (symbolic links resolved, a dangling one
    // to the file it names), known after Open.
    const std::string& Target() const { return m_target; }

  private:
    void Fail(int err);
    bool OpenTemporary(bool exists, unsigned mode);
    void WriteAll(std::string_view text);
    void FlushBuffer();
    void Unregister();

    std::string m_target;
    std::string m_tempPath;
    std::string m_buffer;
    std::string m_error;
    int m_fd = -1;
    int m_slot = -1;        // entry in the list of temporary files in progress
    bool m_direct = false;  // writing straight into a special file
    bool m_committed = false;
};

// Removes every temporary file of an unfinished AtomicFile. Async-signal-safe:
// a handler of SIGINT, SIGTERM or SIGHUP calls it before the program ends, and
// the window calls it when it is closed during an export. The unfinished writes
// then fail at their Commit.
void RemovePendingTemporaryFiles();

// Writes the whole text to `path` through an AtomicFile; fails with the
// file's error.
Result WriteFileAtomically(const std::string& path, std::string_view text);

}  // namespace vyr
