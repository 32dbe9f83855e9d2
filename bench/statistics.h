// Order statistics of the benchmark's samples: medians, quantiles and the median's interval.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

template <typename T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The q-quantile of sorted values, by the nearest rank.
template <typename T> T quantile(const std::vector<T> &sorted, double q)
{
    if (sorted.empty())
        return T{};
    const auto rank = std::size_t(std::ceil(q * double(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// The values that bound the median with 95 % confidence, by the sign test's normal
// approximation: the 23rd and 38th of 60.
std::pair<double, double> medianInterval(std::vector<double> values);
