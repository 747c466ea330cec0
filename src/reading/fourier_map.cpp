#include "reading/fourier_map.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

#define POCKETFFT_NO_MULTITHREADING
// Plain malloc for pocketfft's buffers: its aligned_alloc(64, n) takes sizes
// that are no multiple of 64, which C11 leaves undefined (AddressSanitizer
// refuses them).
#define POCKETFFT_NO_VECTORS
#include <gemmi/third_party/pocketfft_hdronly.h>

#include <gemmi/unitcell.hpp>

#include "reading/read_error.h"

namespace vyr {

namespace {

constexpr double kGridSpacing = 0.25;  // A between grid points, about
constexpr double kPi = 3.14159265358979323846;

struct Coefficient {
    gemmi::Op::Miller hkl;
    std::complex<double> value;
};

// Every reflection of the sphere: each listed one under every operation (with
// the phase shift of its translation) and its Friedel mate.
std::vector<Coefficient> ExpandToSphere(const FcfData& data, FourierCoefficients c) {
    std::vector<Coefficient> all;
    all.reserve(data.reflections.size() * data.ops.size() * 2);
    for (const FcfReflection& r : data.reflections) {
        if (r.h == 0 && r.k == 0 && r.l == 0) continue;  // F000 is not part of these maps
        const double amplitude = CoefficientAmplitude(r, c);
        const double phase = r.phase * kPi / 180.0;
        const gemmi::Op::Miller hkl{{r.h, r.k, r.l}};
        for (const gemmi::Op& op : data.ops) {
            const gemmi::Op::Miller image = op.apply_to_hkl(hkl);
            const std::complex<double> v = std::polar(amplitude, phase + op.phase_shift(hkl));
            all.push_back({image, v});
            all.push_back({{{-image[0], -image[1], -image[2]}}, std::conj(v)});
        }
    }
    return all;
}

}  // namespace

bool ParseFourierCoefficients(const std::string& text, FourierCoefficients* out) {
    if (text == "fo")
        *out = FourierCoefficients::kFo;
    else if (text == "diff")
        *out = FourierCoefficients::kFoMinusFc;
    else if (text == "2fo-fc")
        *out = FourierCoefficients::kTwoFoMinusFc;
    else
        return false;
    return true;
}

const char* CoefficientsName(FourierCoefficients c) {
    switch (c) {
        case FourierCoefficients::kFo:
            return "Fo";
        case FourierCoefficients::kFoMinusFc:
            return "Fo-Fc";
        case FourierCoefficients::kTwoFoMinusFc:
            return "2Fo-Fc";
    }
    return "";
}

double CoefficientAmplitude(const FcfReflection& r, FourierCoefficients c) {
    const double fo = r.fo2 > 0 ? std::sqrt(r.fo2) : 0.0;
    switch (c) {
        case FourierCoefficients::kFo:
            return fo;
        case FourierCoefficients::kFoMinusFc:
            return fo - r.fc;
        case FourierCoefficients::kTwoFoMinusFc:
            return 2 * fo - r.fc;
    }
    return 0;
}

int FftFriendlySize(int minimum) {
    for (int n = std::max(1, minimum);; ++n) {
        int m = n;
        for (int p : {2, 3, 5})
            while (m % p == 0) m /= p;
        if (m == 1) return n;
    }
}

FourierGrid SumFourierMap(const FcfData& data, FourierCoefficients coefficients, int maxPoints,
                          const std::string& name) {
    const std::vector<Coefficient> sphere = ExpandToSphere(data, coefficients);
    int highest[3] = {};
    for (const Coefficient& co : sphere)
        for (int a = 0; a < 3; ++a) highest[a] = std::max(highest[a], std::abs(co.hkl[a]));
    FourierGrid grid;
    for (int a = 0; a < 3; ++a) {
        const int needed = 2 * highest[a] + 1;
        if (needed > maxPoints)
            throw ReadError{name + ": indices up to " + std::to_string(highest[a]) + " along " +
                            "abc"[a] + " need " + std::to_string(needed) +
                            " grid points, more than " + std::to_string(maxPoints)};
        // In double up to maxPoints: a long cell edge must not overflow an int.
        const double fine = std::min(std::ceil(data.cell[a] / kGridSpacing), double(maxPoints));
        grid.n[a] = std::min(FftFriendlySize(std::max(static_cast<int>(fine), needed)), maxPoints);
        grid.n[a] = std::max(grid.n[a], needed);
    }
    // Half the coefficients suffice for a real map: l >= 0 (never the Nyquist
    // plane, as n > 2 |l|), the rest being their Friedel mates.
    const std::size_t n0 = grid.n[0], n1 = grid.n[1], n2 = grid.n[2], half = n2 / 2 + 1;
    std::vector<std::complex<float>> f(n0 * n1 * half);
    auto wrap = [](int h, std::size_t n) {
        return static_cast<std::size_t>(((h % int(n)) + int(n)) % int(n));
    };
    for (const Coefficient& co : sphere)
        if (co.hkl[2] >= 0)
            f[(wrap(co.hkl[0], n0) * n1 + wrap(co.hkl[1], n1)) * half + co.hkl[2]] =
                std::complex<float>(co.value);

    // The forward transform is sum_h F(h) exp(-2 pi i h.x), as the synthesis wants.
    const gemmi::UnitCell cell(data.cell[0], data.cell[1], data.cell[2], data.cell[3], data.cell[4],
                               data.cell[5]);
    const std::ptrdiff_t c = sizeof(std::complex<float>), r = sizeof(float);
    grid.values.resize(n0 * n1 * n2);
    pocketfft::c2r<float>(
        {n0, n1, n2},
        {static_cast<std::ptrdiff_t>(n1 * half) * c, static_cast<std::ptrdiff_t>(half) * c, c},
        {static_cast<std::ptrdiff_t>(n1 * n2) * r, static_cast<std::ptrdiff_t>(n2) * r, r},
        {0, 1, 2}, pocketfft::FORWARD, f.data(), grid.values.data(),
        static_cast<float>(1.0 / cell.volume));
    return grid;
}

}  // namespace vyr
