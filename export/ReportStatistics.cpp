// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ReportStatistics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace woordreeks {
namespace {

// Sums of many 32-bit values, and their squares, stay exact.
__extension__ typedef __int128 Wide;

std::string WideDecimal(Wide value) {
    if (value == 0) {
        return "0";
    }
    std::string digits;
    for (; value > 0; value /= 10) {
        digits += static_cast<char>('0' + static_cast<int>(value % 10));
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string WideRatio(Wide numerator, Wide denominator, int decimals) {
    const bool negative = (numerator < 0) != (denominator < 0) && numerator != 0;
    const Wide num = numerator < 0 ? -numerator : numerator;
    const Wide den = denominator < 0 ? -denominator : denominator;
    Wide scale = 1;
    for (int n = 0; n < decimals; ++n) {
        scale *= 10;
    }
    // Twice the scaled ratio, plus one, halved: a half rounds up.
    const Wide rounded = (2 * num * scale + den) / (2 * den);
    std::string text;
    if (negative && rounded != 0) {
        text += '-';
    }
    text += WideDecimal(rounded / scale);
    if (decimals > 0) {
        std::string fraction = WideDecimal(rounded % scale);
        fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
        text += "." + fraction;
    }
    return text;
}

}  // namespace

std::string FixedRatio(std::int64_t numerator, std::int64_t denominator, int decimals) {
    return WideRatio(numerator, denominator, decimals);
}

std::string FixedDecimal(double value, int decimals) {
    std::array<char, 64> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed, decimals);
    std::string out(text.data(), error == std::errc() ? end : text.data());
    if (out.starts_with('-') && out.find_first_not_of("-0.") == std::string::npos) {
        out.erase(0, 1);
    }
    return out;
}

void Distribution::Add(std::int32_t value) {
    minimum_ = count_ == 0 ? value : std::min(minimum_, value);
    maximum_ = count_ == 0 ? value : std::max(maximum_, value);
    ++count_;
    sum_ += value;
    squares_ += Wide{value} * value;
    if (tooMany_) {
        return;
    }
    if (const auto found = counts_.find(value); found != counts_.end()) {
        ++found->second;
    } else if (counts_.size() < MostDistinctValues) {
        counts_.emplace(value, 1);
    } else {
        tooMany_ = true;
        counts_.clear();
    }
}

std::optional<std::int32_t> Distribution::Minimum() const {
    if (count_ == 0) {
        return std::nullopt;
    }
    return minimum_;
}

std::optional<std::int32_t> Distribution::Maximum() const {
    if (count_ == 0) {
        return std::nullopt;
    }
    return maximum_;
}

std::string Distribution::Mean() const {
    if (count_ == 0) {
        return {};
    }
    return WideRatio(sum_, count_, 2);
}

std::string Distribution::Median() const {
    const std::int64_t n = count_;
    if (n == 0 || tooMany_) {
        return {};
    }
    // The values at places (n - 1) / 2 and n / 2, counted from 0.
    std::optional<std::int32_t> lower;
    std::int64_t seen = 0;
    for (const auto& [value, count] : counts_) {
        seen += count;
        if (!lower && seen > (n - 1) / 2) {
            lower = value;
        }
        if (seen > n / 2) {
            return WideRatio(Wide{*lower} + value, 2, 2);
        }
    }
    return {};
}

std::string Distribution::SampleSd() const {
    const std::int64_t n = count_;
    if (n < 2) {
        return {};
    }
    // n * sum of squares - sum^2 is n^2 times the mean square deviation,
    // exact in integers; only the last division and the root are rounded.
    const Wide spread = n * squares_ - sum_ * sum_;
    const double variance =
        static_cast<double>(spread) / (static_cast<double>(n) * static_cast<double>(n - 1));
    return FixedDecimal(std::sqrt(variance), 2);
}

std::vector<HistogramBin> HistogramOver(const Distribution& values, std::int32_t first,
                                        std::int32_t last, std::int32_t width) {
    std::vector<HistogramBin> bins;
    for (std::int64_t start = first; start <= last; start += width) {
        const std::int64_t end = std::min<std::int64_t>(start + width - 1, last);
        bins.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(end), 0});
    }
    for (const auto& [value, count] : values.Counts()) {
        if (value >= first && value <= last) {
            bins[static_cast<std::size_t>((std::int64_t{value} - first) / width)].count += count;
        }
    }
    return bins;
}

std::vector<HistogramBin> Histogram(const Distribution& values, std::int32_t first,
                                    std::int32_t last, std::int32_t width, int maxBins) {
    const std::int32_t low = std::min(first, values.Minimum().value_or(first));
    const std::int32_t high = std::max(last, values.Maximum().value_or(last));
    const std::int64_t span = std::int64_t{high} - low + 1;
    const std::int64_t wide = std::max<std::int64_t>(width, (span + maxBins - 1) / maxBins);
    return HistogramOver(values, low, high, static_cast<std::int32_t>(wide));
}

Interval WilsonInterval(std::int64_t successes, std::int64_t trials) {
    constexpr double z = 1.959963984540054;
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double z2 = z * z;
    const double scale = 1.0 + z2 / n;
    const double centre = (p + z2 / (2.0 * n)) / scale;
    const double half = z / scale * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace woordreeks
