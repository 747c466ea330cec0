#pragma once
// Zero-initialised storage straight from the system allocator. Large blocks come
// from calloc as untouched pages, so reserving them costs neither time nor
// resident memory until they are written.
#include <cstdlib>
#include <memory>
#include <new>

namespace vyr {

struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

template <class T>
using ZeroedBlock = std::unique_ptr<T[], FreeDeleter>;

template <class T>
ZeroedBlock<T> AllocateZeroed(std::size_t count) {
    void* p = std::calloc(count, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return ZeroedBlock<T>(static_cast<T*>(p));
}

}  // namespace vyr
