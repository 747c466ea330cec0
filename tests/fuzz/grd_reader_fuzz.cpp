// GRD map reader: any bytes read as a GRD file, into the primary and the
// secondary model in turn.
#include "fuzz_support.h"
#include "reading/map_readers.h"

// The scene reserves its capacities before the malloc limit applies.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vyr::fuzz::Scene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vyr;
    const std::string name = "fuzz.grd";
    fuzz::FuzzMapRead(name, 1, false, size, [&](CDensityScene& scene, int m) {
        fuzz::MemoryStream in(data, size);
        return ReadGrdStream(scene, in, name, m);
    });
    return 0;
}
