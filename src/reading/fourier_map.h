#pragma once
// Fourier synthesis of a map from the reflections of an .fcf:
// rho(x) = (1/V) sum_h C(h) exp(-2 pi i h.x) over the whole sphere of
// reflections (symmetry equivalents and Friedel mates), without F000.
#include <string>
#include <vector>

#include "reading/fcf_file.h"

namespace vyr {

enum class FourierCoefficients { kFo, kFoMinusFc, kTwoFoMinusFc };

// "fo", "diff" and "2fo-fc"; false for any other text.
bool ParseFourierCoefficients(const std::string& text, FourierCoefficients* out);
// "Fo", "Fo-Fc", "2Fo-Fc".
const char* CoefficientsName(FourierCoefficients c);

// The amplitude of one reflection's coefficient: Fo = sqrt(Fo²) (0 where
// Fo² < 0), Fo - Fc or 2Fo - Fc.
double CoefficientAmplitude(const FcfReflection& r, FourierCoefficients c);

// The smallest n >= minimum whose only prime factors are 2, 3 and 5.
int FftFriendlySize(int minimum);

struct FourierGrid {
    int n[3] = {};              // points along a, b, c at spacing 1/n
    std::vector<float> values;  // values[(i * n[1] + j) * n[2] + k]
};

// Sums the map by FFT on a grid of about 0.25 A per point, at most maxPoints
// per axis and always fine enough for the highest index. Throws ReadError
// "NAME: cause" when the reflections need more than maxPoints along an axis.
FourierGrid SumFourierMap(const FcfData& data, FourierCoefficients c, int maxPoints,
                          const std::string& name);

}  // namespace vyr
