#pragma once

namespace engine {

/// Grip of a tyre against its slip (sliding speed at the contact patch, m/s): rises to an
/// extremum, falls to an asymptote and stays there. Values are friction coefficients (times the
/// load); stiffness scales the whole curve.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    /// The curve's value at |slip|, stiffness not applied.
    float evaluate(float slip) const;
    /// How much grip the tyre may use at this slip, stiffness applied: the extremum up to the
    /// extremum slip (a rolling tyre holds with its full grip), then the falling curve.
    float gripLimit(float slip) const;
};

}  // namespace engine
