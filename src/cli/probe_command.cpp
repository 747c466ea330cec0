/*
 * Reads the maps at one Cartesian point for --probe and prints the result as one JSON line on
 * standard output. The line holds the point's Cartesian and fractional coordinates, each map's
 * value and sigma, and the nearest atom's label and distance, or null when there is none.
 */
#include <memory>

#include "cli/commands.h"
#include "cli/json_out.h"
#include "cli/scene_loader.h"
#include "model/scene.h"
#include "structure/point_readout.h"

namespace vyr::cli {

namespace {

using Json = nlohmann::ordered_json;

Json Floats(const float v[3]) {
    // The floats are widened to double for the JSON numbers.
    return Json::array({double(v[0]), double(v[1]), double(v[2])});
}

Json ReadoutJson(const PointReadout& r) {
    Json j;
    j["cart"] = Floats(r.cart);
    j["frac"] = Floats(r.frac);
    j["values"] = Json::array();
    for (const MapReadout& v : r.values) {
        // Outside a map's grid both figures are null (a non-finite sigma prints as null).
        j["values"].push_back(Json{{"map", v.map},
                                   {"value", v.value ? Json(*v.value) : Json(nullptr)},
                                   {"sigma", v.sigma}});
    }
    if (r.nearestLabel)
        j["nearest"] = Json{{"label", *r.nearestLabel}, {"distance", r.nearestDistance}};
    else
        j["nearest"] = nullptr;
    return j;
}

}  // namespace

int RunProbe(const HeadlessOptions& options, std::FILE* out, std::FILE* err) {
    auto scene = std::make_unique<CDensityScene>();
    const LoadResult load = LoadScene(*scene, options);
    // A failed load prints only its error, with no usage text, and always returns kExitFailure,
    // even when the element table is missing.
    if (!load.ok) {
        std::fprintf(err, "vyr: %s\n", load.error.c_str());
        return kExitFailure;
    }
    // A failed write to standard output counts as a failure of the call.
    if (!PrintJsonLine(ReadoutJson(ReadPoint(*scene, options.probe.data())), out)) {
        std::fprintf(err, "vyr: cannot write to standard output\n");
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace vyr::cli
