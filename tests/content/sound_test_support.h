#pragma once

// Measuring tools for the sound tests: spectra, seams, and WAV files for a person to listen to.

#include "content/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace content::sounds::testing {

/// One channel of an interleaved clip.
inline std::vector<float> channel(const Pcm& pcm, int c) {
    std::vector<float> out(static_cast<std::size_t>(pcm.frames()));
    for (int i = 0; i < pcm.frames(); ++i)
        out[static_cast<std::size_t>(i)] = pcm.samples[static_cast<std::size_t>(i * pcm.channels + c)];
    return out;
}

/// Magnitude spectrum of the first power-of-two block (at most 32768 samples), Hann-windowed.
/// Bin i is i * sampleRate / size Hz.
inline std::vector<float> spectrum(std::span<const float> x, int& size) {
    size = 1;
    while (size * 2 <= static_cast<int>(x.size()) && size < 32768)
        size *= 2;
    std::vector<std::complex<double>> a(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        a[static_cast<std::size_t>(i)] =
            x[static_cast<std::size_t>(i)] * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / size));
    // Iterative radix-2 Cooley-Tukey.
    for (int i = 1, j = 0; i < size; ++i) {
        int bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
    }
    for (int len = 2; len <= size; len <<= 1) {
        std::complex<double> w(std::cos(-2.0 * M_PI / len), std::sin(-2.0 * M_PI / len));
        for (int i = 0; i < size; i += len) {
            std::complex<double> wn(1.0);
            for (int k = 0; k < len / 2; ++k) {
                auto& u = a[static_cast<std::size_t>(i + k)];
                auto& v = a[static_cast<std::size_t>(i + k + len / 2)];
                std::complex<double> t = wn * v;
                v = u - t;
                u = u + t;
                wn *= w;
            }
        }
    }
    std::vector<float> mag(static_cast<std::size_t>(size / 2));
    for (std::size_t i = 0; i < mag.size(); ++i)
        mag[i] = static_cast<float>(std::abs(a[i]));
    return mag;
}

/// Magnitude-weighted mean frequency, Hz: where the sound's brightness sits.
inline float spectralCentroid(std::span<const float> x, int sampleRate = kSampleRate) {
    int size = 0;
    std::vector<float> mag = spectrum(x, size);
    double num = 0.0, den = 0.0;
    for (std::size_t i = 1; i < mag.size(); ++i) {
        num += static_cast<double>(i) * sampleRate / size * mag[i];
        den += mag[i];
    }
    return den > 0.0 ? static_cast<float>(num / den) : 0.0f;
}

/// Frequency of the strongest spectral peak, Hz, refined between bins.
inline float peakFrequency(std::span<const float> x, int sampleRate = kSampleRate) {
    int size = 0;
    std::vector<float> mag = spectrum(x, size);
    auto best = static_cast<std::size_t>(std::max_element(mag.begin() + 1, mag.end() - 1) - mag.begin());
    float a = mag[best - 1], b = mag[best], c = mag[best + 1];
    float offset = 0.5f * (a - c) / (a - 2.0f * b + c);
    return (static_cast<float>(best) + offset) * static_cast<float>(sampleRate) / static_cast<float>(size);
}

/// How the wrap from the last sample to the first compares with the steps around it. A loop is
/// seamless when the step across the wrap, and the change of slope there, are no bigger than
/// what the signal does anyway in the 16 samples each side.
struct Seam {
    float step = 0.0f, nearbyStep = 0.0f;
    float bend = 0.0f, nearbyBend = 0.0f;
    bool smooth() const { return step <= 2.0f * nearbyStep + 1e-4f && bend <= 2.0f * nearbyBend + 1e-4f; }
};

inline Seam seamOf(std::span<const float> x) {
    auto n = static_cast<long>(x.size());
    auto at = [&](long i) { return x[static_cast<std::size_t>(((i % n) + n) % n)]; };
    auto d1 = [&](long i) { return at(i) - at(i - 1); };                     // step into sample i
    auto d2 = [&](long i) { return at(i + 1) - 2.0f * at(i) + at(i - 1); };  // bend at sample i
    Seam s;
    s.step = std::abs(d1(0));
    s.bend = std::max(std::abs(d2(0)), std::abs(d2(-1)));
    for (long k = 2; k <= 17; ++k) {
        s.nearbyStep = std::max({s.nearbyStep, std::abs(d1(k)), std::abs(d1(-k + 1))});
        s.nearbyBend = std::max({s.nearbyBend, std::abs(d2(k)), std::abs(d2(-k))});
    }
    return s;
}

/// With KORVATH_WRITE_WAVS=dir set, writes the samples as a 16-bit WAV file in dir so a person
/// can listen; otherwise does nothing.
inline void writeWavIfAsked(const std::string& name, std::span<const float> samples, int channels,
                            int sampleRate = kSampleRate) {
    const char* dir = std::getenv("KORVATH_WRITE_WAVS");
    if (dir == nullptr || *dir == '\0') return;
    std::filesystem::create_directories(dir);
    std::ofstream out(std::filesystem::path(dir) / (name + ".wav"), std::ios::binary);
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put(36 + data, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);  // integer PCM
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(sampleRate), 4);
    put(static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    put(static_cast<std::uint32_t>(channels * 2), 2);
    put(16, 2);
    out.write("data", 4);
    put(data, 4);
    for (float v : samples) {
        auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        put(static_cast<std::uint16_t>(q), 2);
    }
}

}  // namespace content::sounds::testing
