#pragma once
// Opening data files that must be regular files (the element table, the
// POV-Ray header): a FIFO or a device is refused without waiting in open()
// for a writer or a device.
#include <ext/stdio_filebuf.h>
#include <istream>
#include <memory>
#include <string>

#include "model/result.h"

namespace vyr {

// Opens `path` for reading into `fd`. Fails, with `fd` -1, with "PATH is not
// a regular file" or "PATH: cause".
Result OpenRegularFile(const std::string& path, int& fd);

// A regular file read through a stream; closed on destruction.
class RegularFileStream {
  public:
    // Fails with the error of OpenRegularFile.
    Result Open(const std::string& path);
    std::istream& Stream() { return m_stream; }

  private:
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> m_buf;
    std::istream m_stream{nullptr};
};

}  // namespace vyr
