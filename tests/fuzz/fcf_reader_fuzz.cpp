// SHELXL map reader: the bytes up to the first NUL read as the .fcf, the rest
// (if any) as the .res beside it, summed into the Fo map or the Fo-Fc map.
#include <cstring>

#include "fuzz_support.h"
#include "reading/map_readers.h"

// The scene reserves its capacities before the malloc limit applies.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vyr::fuzz::Scene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vyr;
    const std::string name = "fuzz.fcf";
    const void* nul = std::memchr(data, 0, size);
    const std::size_t fcfSize =
        nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data) : size;
    CDensityScene& scene = fuzz::Scene();
    const int m = static_cast<int>(size & 1);
    const fuzz::ModelSnapshot before = fuzz::Snapshot(scene.m_Model[m]);
    fuzz::MemoryStream fcf(data, fcfSize);
    fuzz::MemoryStream res(data + (nul ? fcfSize + 1 : size), nul ? size - fcfSize - 1 : 0);
    const FourierCoefficients c =
        m == 0 ? FourierCoefficients::kFo : FourierCoefficients::kFoMinusFc;
    const ReadResult r = ReadFcfStream(scene, fcf, name, nul ? &res : nullptr, "fuzz.res", c, m);
    // A fault of the .res is named by the .res.
    if (!r.ok && r.error.rfind("fuzz.res: ", 0) == 0) {
        VYR_FUZZ_CHECK(fuzz::Snapshot(scene.m_Model[m]) == before, r.error);
    } else {
        fuzz::CheckMapRead(scene, m, r, name, before, 3);
    }
    return 0;
}
