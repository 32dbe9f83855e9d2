// The median's interval from the sign test.
#include "statistics.h"

std::pair<double, double> medianInterval(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const double half = 1.96 * std::sqrt(double(values.size())) / 2;
    // For 60 values half is about 7.59, so k is 22 and the bounds are indices 22 and 37.
    const auto k = std::size_t(std::max(0.0, std::floor(double(values.size()) / 2 - half)));
    return {values[k], values[values.size() - 1 - k]};
}
