// The bond search for 5000 atoms: 72 copies of the lidocaine/menthol pair
// (70 atoms) translated by cell edges, cut to 5000 atoms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/geometry.h"
#include "model/scene.h"
#include "reading/map_readers.h"
#include "structure/element_table.h"

namespace {

// Reads the example map into model 0, then fills model 1 with its atoms repeated over a 4 x 6 x 3
// block of cells (72 copies), stopping once MAXATOMS atoms are stored; returns null if the map
// cannot be read.
std::unique_ptr<vyr::CDensityScene> Crystal() {
    auto scene = std::make_unique<vyr::CDensityScene>();
    vyr::ReadDefaultElementTable(*scene);
    const vyr::ReadResult r =
        vyr::ReadFouMap(*scene, VYR_EXAMPLES_DIR "/lidocaine_menthol_rho_64x60x68.fou", 0);
    if (!r.ok) return nullptr;
    const vyr::MapModel& source = scene->m_Model[0];
    vyr::AtomList& atoms = scene->m_Model[1].m_Structure;
    const int n = source.m_Structure.m_iNatoms;
    int count = 0;
    for (int a = 0; a < 4 && count < vyr::MAXATOMS; ++a)
        for (int b = 0; b < 6 && count < vyr::MAXATOMS; ++b)
            for (int c = 0; c < 3 && count < vyr::MAXATOMS; ++c)
                for (int i = 0; i < n && count < vyr::MAXATOMS; ++i) {
                    vyr::AtomRecord atom = source.m_Structure.m_Atom[i];
                    // Adding whole numbers to fractional coordinates moves each copy by whole cell
                    // edges.
                    atom.fFrac[0] += a, atom.fFrac[1] += b, atom.fFrac[2] += c;
                    atoms.m_Atom[count++] = atom;
                }
    atoms.m_iNatoms = count;
    // Cartesian positions come from model 0's map, the one the atoms were read with.
    vyr::ComputeCartesian(atoms, source.m_Map);
    return scene;
}

void BM_FindBonds5000(benchmark::State& state) {
    auto scene = Crystal();
    if (!scene) {
        state.SkipWithError("cannot read the example map");
        return;
    }
    vyr::AtomList& atoms = scene->m_Model[1].m_Structure;
    // Each iteration searches the same atom list again, so the bond count read afterwards is from
    // the last run.
    for (auto _ : state) vyr::FindBonds(*scene, atoms);
    state.counters["atoms"] = atoms.m_iNatoms;
    state.counters["bonds"] = atoms.m_iNbonds;
}

// For comparison: every pair, as a loop over i < j would test them.
void BM_AllPairs5000(benchmark::State& state) {
    auto scene = Crystal();
    if (!scene) {
        state.SkipWithError("cannot read the example map");
        return;
    }
    vyr::AtomList& atoms = scene->m_Model[1].m_Structure;
    // Elements are assigned once, before timing, so that iElement can index m_Elements in the
    // loop.
    vyr::AssignElements(*scene, atoms);
    for (auto _ : state) {
        int bonds = 0;
        for (int i = 0; i < atoms.m_iNatoms; ++i)
            for (int j = i + 1; j < atoms.m_iNatoms; ++j) {
                const auto& ei = scene->m_Elements[atoms.m_Atom[i].iElement];
                const auto& ej = scene->m_Elements[atoms.m_Atom[j].iElement];
                const double d = vyr::Distance(atoms.m_Atom[i].fCart, atoms.m_Atom[j].fCart);
                const double r = double(ei.fBondRadius) + ej.fBondRadius;
                const double t = double(ej.fBondTolerance) + ei.fBondTolerance;
                // A pair counts when its distance lies strictly inside r ± t: with r = 1.5 and t =
                // 0.2, only 1.3 < d < 1.7 counts.
                bonds += (r - t < d && d < r + t);
            }
        // Keeps the count alive so that the pair loop is not optimised away.
        benchmark::DoNotOptimize(bonds);
    }
}

BENCHMARK(BM_FindBonds5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllPairs5000)->Unit(benchmark::kMillisecond);

}  // namespace
