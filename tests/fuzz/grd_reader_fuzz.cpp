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
    CDensityScene& scene = fuzz::Scene();
    const int m = static_cast<int>(size & 1);
    const std::string name = "fuzz.grd";
    const fuzz::ModelSnapshot before = fuzz::Snapshot(scene.m_Model[m]);
    fuzz::MemoryStream in(data, size);
    const ReadResult r = ReadGrdStream(scene, in, name, m);
    fuzz::CheckMapRead(scene, m, r, name, before, 1);
    if (r.ok) VYR_FUZZ_CHECK(scene.m_Model[m].m_Structure.m_iNatoms == 0, r.error);
    return 0;
}
