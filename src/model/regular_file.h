#pragma once
// Opening data files that must be regular files (the element table, the
// POV-Ray header): a FIFO or a device is refused without waiting in open()
// for a writer or a device.
#include <ext/stdio_filebuf.h>
#include <istream>
#include <memory>
#include <string>

namespace vyr {

// Opens `path` for reading. Returns the descriptor, or -1 with *error set to
// "PATH is not a regular file" or "PATH: cause".
int OpenRegularFile(const std::string& path, std::string* error);

// A regular file read through a stream; closed on destruction.
class RegularFileStream {
  public:
    // "" on success, else the error of OpenRegularFile.
    std::string Open(const std::string& path);
    std::istream& Stream() { return m_stream; }

  private:
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> m_buf;
    std::istream m_stream{nullptr};
};

}  // namespace vyr
