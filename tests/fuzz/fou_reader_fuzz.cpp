// FOU map reader: any bytes read as a FOU file, into the primary and the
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
    const std::string name = "fuzz.fou";
    fuzz::FuzzMapRead(name, 0, true, size, [&](CDensityScene& scene, int m) {
        fuzz::MemoryStream in(data, size);
        return ReadFouStream(scene, in, name, m);
    });
    return 0;
}
