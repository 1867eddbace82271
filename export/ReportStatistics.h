// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The report's statistics, and the one way it writes a number: fixed
// decimals, a point, no grouping, the same bytes under every locale and on
// every system.
namespace woordreeks {

// numerator / denominator (denominator > 0) rounded to decimals places, a
// half rounded away from zero: exact, as the ratio is computed in integers.
std::string FixedRatio(std::int64_t numerator, std::int64_t denominator, int decimals);

// value rounded to decimals places (std::to_chars, the shortest correctly
// rounded text of the double's exact value), "-0.00" written "0.00".
std::string FixedDecimal(double value, int decimals);

// The most different values a Distribution counts one by one. A save writes
// scores from 0 to 60, so only a table of other numbers has more.
inline constexpr std::size_t MostDistinctValues = 4096;

// The scores of the sheets: their count, sums, least and greatest, exactly,
// and how often each value occurs, for at most MostDistinctValues different
// values, so that memory never grows with the number of sheets.
class Distribution {
  public:
    void Add(std::int32_t value);

    std::int64_t Count() const { return count_; }
    // Whether more different values came than are counted one by one: then
    // Counts is empty, and so are the median and the histograms.
    bool TooManyValues() const { return tooMany_; }
    const std::map<std::int32_t, std::int64_t>& Counts() const { return counts_; }

    // Each empty for no values; the sample SD also for one value.
    std::optional<std::int32_t> Minimum() const;
    std::optional<std::int32_t> Maximum() const;
    // Sum / n, to two decimals.
    std::string Mean() const;
    // The middle value, or the mean of the two middle ones, to two decimals.
    std::string Median() const;
    // sqrt(sum (x - mean)^2 / (n - 1)), to two decimals.
    std::string SampleSd() const;

  private:
    std::map<std::int32_t, std::int64_t> counts_;
    bool tooMany_ = false;
    std::int64_t count_ = 0;
    std::int32_t minimum_ = 0;
    std::int32_t maximum_ = 0;
    // Of the values and of their squares: 128 bits keep them exact.
    __extension__ __int128 sum_ = 0;
    __extension__ __int128 squares_ = 0;
};

// One bar of a histogram: the values first to last, and how many sheets.
struct HistogramBin {
    std::int32_t first;
    std::int32_t last;
    std::int64_t count;
};

// Bins of width values over [first, last], widened to take in every value
// seen: where the values need more than maxBins bins of that width, the
// narrowest width that needs no more. Bins start at first (or the lowest
// value, if lower).
std::vector<HistogramBin> Histogram(const Distribution& values, std::int32_t first,
                                    std::int32_t last, std::int32_t width, int maxBins);

// The bins at [first, last] given, for charts that put several
// distributions side by side on one axis.
std::vector<HistogramBin> HistogramOver(const Distribution& values, std::int32_t first,
                                        std::int32_t last, std::int32_t width);

// The 95% Wilson score interval of a proportion of successes out of trials
// (trials > 0): centre (p + z^2/2n) / (1 + z^2/n), half-width
// z / (1 + z^2/n) * sqrt(p(1 - p)/n + z^2/4n^2), z = 1.959963984540054.
struct Interval {
    double low;
    double high;
};
Interval WilsonInterval(std::int64_t successes, std::int64_t trials);

}  // namespace woordreeks
