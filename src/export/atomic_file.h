#pragma once
// Safe writing of an output file: the text goes to a temporary file in the
// target's folder, which replaces the target only once it is complete. A failed
// or abandoned write removes the temporary file and leaves any existing target
// untouched.
#include <string>
#include <string_view>

namespace vyr {

class AtomicFile {
  public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();  // abandons the write unless Commit succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. False, with Error() set, when it cannot be.
    bool Open();
    // Buffered; the first failure is kept and later writes are ignored.
    void Write(std::string_view text);
    // Writes what is buffered, closes the file and renames it over the target.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Abort();

    bool Failed() const { return !m_error.empty(); }
    // "TARGET: cause" after a failure, else empty.
    const std::string& Error() const { return m_error; }
    // The file that Commit replaces (symbolic links resolved).
    const std::string& Target() const { return m_target; }

  private:
    void Fail(int err);
    void WriteAll(std::string_view text);
    void FlushBuffer();

    std::string m_target;
    std::string m_tempPath;
    std::string m_buffer;
    std::string m_error;
    int m_fd = -1;
    bool m_committed = false;
};

// Writes the whole text to `path` through an AtomicFile; returns the error
// message, empty on success.
std::string WriteFileAtomically(const std::string& path, std::string_view text);

}  // namespace vyr
