// When the program starts itself again with huge-page malloc.
#include "command_line/huge_page_malloc.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(HugePageMalloc, RestartsOnlyWhenHugePagesAreOfferedAndUnsettled) {
    const std::string madvise = "always [madvise] never\n";
    struct Case {
        const char* tunables;
        std::string thp;
        const char* preload;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, madvise, nullptr, "glibc.malloc.hugetlb=1"},
        {"", madvise, nullptr, "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.check=3", madvise, nullptr, "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
        {nullptr, "[always] madvise never\n", "libfoo.so", "glibc.malloc.hugetlb=1"},
        // Already settled either way: the user's choice stands (and no loop).
        {"glibc.malloc.hugetlb=0", madvise, nullptr, std::nullopt},
        {"glibc.malloc.check=3:glibc.malloc.hugetlb=1", madvise, nullptr, std::nullopt},
        // No huge pages to be had.
        {nullptr, "always madvise [never]\n", nullptr, std::nullopt},
        {nullptr, "", nullptr, std::nullopt},
        // Under valgrind a restart would leave the tool behind.
        {nullptr, madvise, "/usr/libexec/valgrind/vgpreload_core-amd64-linux.so", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tunables ? c.tunables : "(unset)") + " | " + c.thp);
        EXPECT_EQ(HugePageRestartTunables(c.tunables, c.thp, c.preload), c.expected);
    }
}

TEST(HugePageMalloc, TheHeapBlockLimitGivesWayToTheUsersOwn) {
    EXPECT_TRUE(SetsHeapBlockLimit(nullptr));
    EXPECT_TRUE(SetsHeapBlockLimit("glibc.malloc.hugetlb=1"));
    EXPECT_FALSE(SetsHeapBlockLimit("glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=4096"));
}

}  // namespace
}  // namespace vyr
