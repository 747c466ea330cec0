/*
 * Gathers and formats the figures of a picked point. ReadPoint fills a PointReadout from the
 * scene, and FormatReadout turns that readout into a single text line.
 */
#include "structure/point_readout.h"

#include <cmath>
#include <cstdio>

#include "model/geometry.h"
#include "model/interpolation.h"
#include "model/scene.h"
#include "model/sigma_levels.h"
#include "structure/atom_labels.h"

namespace vyr {

PointReadout ReadPoint(const CDensityScene& scene, const float cart[3]) {
    PointReadout r;
    for (int a = 0; a < 3; ++a) r.cart[a] = cart[a];
    // Fractional coordinates always come from the primary model's map, even when that model is not
    // loaded.
    CartToFrac(cart, scene.m_Model[0].m_Map, r.frac);
    for (int m = 0; m < 2; ++m) {
        if (scene.m_Model[m].m_bLoaded == 0) continue;
        const DensityMap& map = scene.m_Model[m].m_Map;
        MapReadout value;
        value.map = m;
        value.value = InterpolateDensity(map, cart);
        // Without an interpolated value (the point is outside the grid) the sigma is NaN;
        // FormatReadout tests the value first, so it never prints that NaN.
        value.sigma = value.value ? ValueInSigma(map, *value.value) : NAN;
        r.values.push_back(value);
    }
    const AtomList& atoms = scene.m_Model[0].m_Structure;
    const NearestAtom nearest = FindNearestAtom(atoms, cart);
    // A negative index means there is no atom. The label then stays nullopt and the distance stays
    // 0.
    if (nearest.index >= 0) {
        r.nearestLabel = AtomLabel(atoms.m_Atom[nearest.index]);
        r.nearestDistance = nearest.distance;
    }
    return r;
}

std::string FormatReadout(const PointReadout& readout) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "frac %.4f %.4f %.4f", readout.frac[0], readout.frac[1],
                  readout.frac[2]);
    std::string text = buf;
    for (const MapReadout& v : readout.values) {
        // Maps are numbered from 1 for display: map 0 prints as "map 1".
        if (v.value)
            std::snprintf(buf, sizeof buf, " | map %d: %.4g (%s)", v.map + 1, *v.value,
                          FormatSigma(v.sigma).c_str());
        else
            std::snprintf(buf, sizeof buf, " | map %d: outside", v.map + 1);
        text += buf;
    }
    if (readout.nearestLabel) {
        std::snprintf(buf, sizeof buf, " | %s %.2f \xC3\x85", readout.nearestLabel->c_str(),
                      readout.nearestDistance);
        text += buf;
    }
    return text;
}

}  // namespace vyr
