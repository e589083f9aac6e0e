#pragma once

#include <vector>

#include "content/geometry/track_data.h"
#include "content/geometry/track_shape.h"

namespace content {

/// Samples the closed centre line, a centripetal Catmull-Rom spline through the control points
/// (Yuksel et al. 2011, which never loops or cusps between points), evenly every
/// shape.sampleSpacing metres or slightly less so that the lap divides exactly.
std::vector<TrackSample> sampleCentreLine(const TrackShape& shape);

/// Curvature averaged over +-window metres round the lap, 1/metres.
std::vector<float> smoothedCurvature(const std::vector<TrackSample>& samples, float window);

}  // namespace content
