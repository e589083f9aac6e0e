#pragma once

// An independent reference for the sky: single scattering by brute-force numerical integration in
// double precision, straight from the definitions (exponential air and aerosol layers, a tent of
// ozone, Rayleigh and Cornette-Shanks phase functions), with no table, approximation or shortcut
// shared with the code under test.

#include <glm/glm.hpp>

#include <cmath>

namespace Korvath::reference {

using dvec3 = glm::dvec3;

struct Atmosphere {
    double planetRadius = 6378100.0;
    double top = 55261.973;  // m above the ground
    double airScaleHeight = 8000.0;
    double aerosolScaleHeight = 1200.0;
    dvec3 airExtinction{5.8e-6, 1.35e-5, 3.31e-5};
    dvec3 airScattering{5.8e-6, 1.35e-5, 3.31e-5};
    double aerosolExtinction = 1e-5;
    dvec3 aerosolScattering{0.9e-5, 0.9e-5, 0.9e-5};
    double anisotropy = 0.8;
    dvec3 ozoneExtinction{6.5e-7, 1.88e-6, 8e-8};
    double ozoneBottom = 20000.0;
    double ozoneWidth = 20000.0;

    double ozone(double h) const {
        return std::clamp(1.0 - std::abs(2.0 * (h - ozoneBottom) / ozoneWidth - 1.0), 0.0, 1.0);
    }
    dvec3 extinction(double h) const {
        return airExtinction * std::exp(-h / airScaleHeight) +
               aerosolExtinction * std::exp(-h / aerosolScaleHeight) + ozoneExtinction * ozone(h);
    }
    double height(const dvec3& p) const { return glm::length(p) - planetRadius; }

    /// Distance along a unit ray from p to the top of the atmosphere; negative when it hits the
    /// ground first.
    double exitDistance(const dvec3& p, const dvec3& d) const {
        double b = glm::dot(p, d);
        double c = glm::dot(p, p);
        double rg = planetRadius;
        double discG = b * b - c + rg * rg;
        if (discG >= 0.0 && -b - std::sqrt(discG) > 0.0) return -1.0;
        double rt = planetRadius + top;
        double disc = b * b - c + rt * rt;
        return -b + std::sqrt(std::max(disc, 0.0));
    }

    /// Transmittance from p toward the unit direction to space (0 through the planet).
    dvec3 transmittanceToSpace(const dvec3& p, const dvec3& d, int steps = 400) const {
        double t = exitDistance(p, d);
        if (t < 0.0) return dvec3(0.0);
        dvec3 od(0.0);
        double dt = t / steps;
        for (int i = 0; i < steps; ++i)
            od += extinction(height(p + d * ((i + 0.5) * dt))) * dt;
        return glm::exp(-od);
    }

    static double rayleighPhase(double c) { return 3.0 / (16.0 * M_PI) * (1.0 + c * c); }
    double aerosolPhase(double c) const {
        double g = anisotropy;
        return 3.0 / (8.0 * M_PI) * (1.0 - g * g) / (2.0 + g * g) * (1.0 + c * c) /
               std::pow(1.0 + g * g - 2.0 * g * c, 1.5);
    }

    /// Single-scattered radiance reaching an observer at `height0` looking along the unit `view`,
    /// for a unit sun irradiance from `sun` (unit, toward the sun).
    dvec3 singleScattering(double height0, const dvec3& view, const dvec3& sun, int steps = 1500) const {
        dvec3 o(0.0, planetRadius + height0, 0.0);
        double tEnd = exitDistance(o, view);
        if (tEnd < 0.0) return dvec3(0.0);
        double cosTheta = glm::dot(view, sun);
        dvec3 radiance(0.0), od(0.0);
        // Quadratic spacing puts samples where the density changes fastest.
        for (int i = 0; i < steps; ++i) {
            double u0 = double(i) / steps, u1 = double(i + 1) / steps;
            double t0 = u0 * u0 * tEnd, t1 = u1 * u1 * tEnd, dt = t1 - t0;
            dvec3 p = o + view * (0.5 * (t0 + t1));
            double h = height(p);
            dvec3 e = extinction(h);
            dvec3 viewT = glm::exp(-(od + e * (0.5 * dt)));
            dvec3 scatter = airScattering * std::exp(-h / airScaleHeight) * rayleighPhase(cosTheta) +
                            aerosolScattering * std::exp(-h / aerosolScaleHeight) * aerosolPhase(cosTheta);
            radiance += viewT * scatter * transmittanceToSpace(p, sun, 120) * dt;
            od += e * dt;
        }
        return radiance;
    }
};

inline dvec3 direction(double elevationDegrees, double azimuthDegrees) {
    double e = elevationDegrees * M_PI / 180.0, a = azimuthDegrees * M_PI / 180.0;
    return {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)};
}

}  // namespace Korvath::reference
