#pragma once
// Shared by the fuzz targets: the input as a stream without a copy, one scene
// for the whole run (it reserves every capacity once, as the program does) and
// a check that stops the run with a message when a property fails.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <streambuf>
#include <string>

#include "model/scene.h"
#include "reading/read_result.h"
#include "structure/element_table.h"

namespace vyr::fuzz {

// A read-only stream over the fuzzer's bytes.
class MemoryBuf : public std::streambuf {
  public:
    MemoryBuf(const std::uint8_t* data, std::size_t size) {
        char* p = const_cast<char*>(reinterpret_cast<const char*>(data));
        setg(p, p, p + size);
    }
};

struct MemoryStream : private MemoryBuf, public std::istream {
    MemoryStream(const std::uint8_t* data, std::size_t size)
        : MemoryBuf(data, size), std::istream(static_cast<MemoryBuf*>(this)) {}
};

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "property failed: %s\n%s\n", what, detail.c_str());
    std::abort();
}

#define VYR_FUZZ_CHECK(cond, detail)                     \
    do {                                                 \
        if (!(cond)) ::vyr::fuzz::Fail(#cond, (detail)); \
    } while (0)

// The scene of the run, with the program's element table loaded.
inline CDensityScene& Scene() {
    static CDensityScene* scene = [] {
        auto* s = new CDensityScene;
        const ReadResult table = ReadElementTable(*s, VYR_ELEMENT_TABLE);
        if (!table.ok) Fail("element table", table.error);
        return s;
    }();
    return *scene;
}

// A failed read names the file first; a read that worked has no error text.
inline void CheckResultShape(const ReadResult& r, const std::string& name) {
    if (r.ok) {
        VYR_FUZZ_CHECK(r.error.empty(), r.error);
    } else {
        VYR_FUZZ_CHECK(r.error.rfind(name + ": ", 0) == 0, r.error);
    }
}

}  // namespace vyr::fuzz

namespace vyr::fuzz {

// What a failed read must leave as it was.
struct ModelSnapshot {
    std::int32_t loaded, type, nx, ny, nz, natoms, nbonds;
    std::string name;
};

inline ModelSnapshot Snapshot(const MapModel& model) {
    const DensityMap& map = model.m_Map;
    return {model.m_bLoaded,
            map.m_iMapType,
            map.m_iNx,
            map.m_iNy,
            map.m_iNz,
            model.m_Structure.m_iNatoms,
            model.m_Structure.m_iNbonds,
            map.m_strFileName};
}

inline bool operator==(const ModelSnapshot& a, const ModelSnapshot& b) {
    return a.loaded == b.loaded && a.type == b.type && a.nx == b.nx && a.ny == b.ny &&
           a.nz == b.nz && a.natoms == b.natoms && a.nbonds == b.nbonds && a.name == b.name;
}

// Counts within the capacities, and every bond joins two distinct atoms of the list.
inline void CheckAtomList(const AtomList& atoms) {
    VYR_FUZZ_CHECK(atoms.m_iNatoms >= 0 && atoms.m_iNatoms <= MAXATOMS,
                   std::to_string(atoms.m_iNatoms));
    VYR_FUZZ_CHECK(atoms.m_iNbonds >= 0 && atoms.m_iNbonds <= MAXBONDS,
                   std::to_string(atoms.m_iNbonds));
    for (int b = 0; b < atoms.m_iNbonds; ++b) {
        const BondRecord& bond = atoms.m_Bond[b];
        VYR_FUZZ_CHECK(
            0 <= bond.iAtom1 && bond.iAtom1 < bond.iAtom2 && bond.iAtom2 < atoms.m_iNatoms,
            std::to_string(bond.iAtom1) + " " + std::to_string(bond.iAtom2));
    }
}

// After a map read into model m: a failure changed nothing of the model; a
// success left a loaded model of the reader's type within the capacities.
inline void CheckMapRead(const CDensityScene& scene, int m, const ReadResult& r,
                         const std::string& name, const ModelSnapshot& before, int mapType) {
    CheckResultShape(r, name);
    const MapModel& model = scene.m_Model[m];
    if (!r.ok) {
        VYR_FUZZ_CHECK(Snapshot(model) == before, r.error);
        return;
    }
    const DensityMap& map = model.m_Map;
    VYR_FUZZ_CHECK(model.m_bLoaded == 1 && scene.m_bMapLoaded == 1, name);
    VYR_FUZZ_CHECK(map.m_iMapType == mapType && map.m_strFileName == name, map.m_strFileName);
    for (int n : {map.m_iNx, map.m_iNy}) VYR_FUZZ_CHECK(n >= 1 && n <= MAXGRID, std::to_string(n));
    // A FOU without sections holds only its atoms.
    VYR_FUZZ_CHECK(map.m_iNz >= (map.m_iMapType == 0 ? 0 : 1) && map.m_iNz <= MAXGRID,
                   std::to_string(map.m_iNz));
    VYR_FUZZ_CHECK(!(map.m_fMin > map.m_fMax), std::to_string(map.m_fMin));
    CheckAtomList(model.m_Structure);
}

// One fuzz input read into the primary or the secondary model (by the input's
// length, so both are exercised) by `read(scene, m)`, then checked as above:
// the result of every map reader target. A model that can hold no atoms
// (`withAtoms` false) must have none after a read that worked.
template <class Read>
void FuzzMapRead(const std::string& name, int mapType, bool withAtoms, std::size_t size,
                 Read read) {
    CDensityScene& scene = Scene();
    const int m = static_cast<int>(size & 1);
    const ModelSnapshot before = Snapshot(scene.m_Model[m]);
    const ReadResult r = read(scene, m);
    CheckMapRead(scene, m, r, name, before, mapType);
    if (r.ok && !withAtoms) VYR_FUZZ_CHECK(scene.m_Model[m].m_Structure.m_iNatoms == 0, r.error);
}

}  // namespace vyr::fuzz
