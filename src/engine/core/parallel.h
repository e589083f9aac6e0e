#pragma once

#include <functional>

namespace engine {

/// Calls `body(begin, end)` over [0, count) cut into contiguous ranges, one for each of the
/// machine's cores that has at least `grain` items to do, and returns once all have run. The
/// calling thread takes the first range. Bodies must not share what they write. An exception
/// from any range is rethrown here after every range has finished.
void parallelFor(int count, int grain, const std::function<void(int begin, int end)>& body);

}  // namespace engine
