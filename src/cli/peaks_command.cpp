/*
 * Writes the Cartesian points given with --peaks into the scene's peak list and saves that list to
 * the --peaks file. The count is checked against the list's fixed capacity before any file is
 * read.
 */
#include <memory>

#include "cli/commands.h"
#include "cli/scene_loader.h"
#include "model/capacities.h"
#include "model/scene.h"
#include "structure/peak_file.h"

namespace vyr::cli {

int RunPeaks(const HeadlessOptions& options, std::FILE* err) {
    // Without this check, more than MAXATOMS points would write past the end of m_Atom in the loop
    // below.
    if (options.peaks.size() > static_cast<std::size_t>(MAXATOMS)) {
        std::fprintf(err, "vyr: %zu peaks given; the peak list holds at most %d\n",
                     options.peaks.size(), MAXATOMS);
        return kExitFailure;
    }
    auto scene = std::make_unique<CDensityScene>();
    const LoadResult load = LoadScene(*scene, options);
    if (!load.ok) return ReportLoadFailure(load, err);
    AtomList& peaks = scene->m_Peaks;
    // Any peaks that came with the loaded scene are dropped, so the saved list holds only the
    // points given.
    peaks.m_iNatoms = 0;
    for (const Triple& p : options.peaks) {
        AtomRecord& record = peaks.m_Atom[peaks.m_iNatoms++];
        for (int c = 0; c < 3; ++c) record.fCart[c] = p[c];
    }
    const Result written = SavePeakList(*scene, options.peaksFile);
    if (!written.ok) {
        std::fprintf(err, "vyr: %s\n", written.error.c_str());
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace vyr::cli
