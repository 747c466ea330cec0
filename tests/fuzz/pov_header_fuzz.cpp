// POV-Ray header copy: any bytes as the header, copied from memory and from a
// file; both copies must agree and be what the copy rules allow.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "export/pov_writer.h"
#include "fuzz_support.h"

namespace {

constexpr std::string_view kTerminator = "//END OF FILE";

// Every line of the copy ends with LF, none is the terminator, and the copy is
// no longer than the header with one LF added.
void CheckCopy(const std::string& header, const std::string& copy) {
    VYR_FUZZ_CHECK(copy.size() <= header.size() + 1, std::to_string(copy.size()));
    VYR_FUZZ_CHECK(copy.empty() || copy.back() == '\n', "copy does not end with LF");
    std::size_t pos = 0;
    while (pos < copy.size()) {
        const std::size_t end = copy.find('\n', pos);
        const std::string_view line(copy.data() + pos, end - pos);
        VYR_FUZZ_CHECK(line.substr(0, kTerminator.size()) != kTerminator, std::string(line));
        pos = end + 1;
    }
}

// One scratch file for the run, removed at exit.
const char* TempPath() {
    static char name[] = "/tmp/vyr_pov_header_fuzz_XXXXXX";
    static const bool made = [] {
        const int fd = mkstemp(name);
        if (fd < 0) vyr::fuzz::Fail("mkstemp", name);
        close(fd);
        std::atexit([] { unlink(name); });
        return true;
    }();
    (void)made;
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vyr;
    const std::string header(reinterpret_cast<const char*>(data), size);
    const std::string copy = PovHeaderPart(header);
    CheckCopy(header, copy);

    const char* path = TempPath();
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        fuzz::Fail("writing the header file", path);
    const PovHeaderText fromFile = ReadPovHeader(path);
    VYR_FUZZ_CHECK(fromFile.ok, fromFile.error);
    VYR_FUZZ_CHECK(fromFile.text == copy, "file and memory copies differ");
    return 0;
}
