// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ReportStatistics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace woordreeks {
namespace {

TEST(ReportStatisticsTest, RatiosRoundAHalfAwayFromZero) {
    const struct {
        std::int64_t numerator, denominator;
        int decimals;
        const char* text;
    } rows[] = {
        {89, 3, 2, "29.67"},
        {1, 8, 2, "0.13"},
        {-1, 8, 2, "-0.13"},
        {1, 200, 2, "0.01"},
        {-1, 300, 2, "0.00"},
        {2, 3, 3, "0.667"},
        {0, 5, 3, "0.000"},
        {7, 2, 0, "4"},
        {60, 1, 2, "60.00"},
        {1, 1000, 3, "0.001"},
        {std::numeric_limits<std::int64_t>::max(), 1, 1, "9223372036854775807.0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.numerator) + "/" + std::to_string(row.denominator));
        EXPECT_EQ(FixedRatio(row.numerator, row.denominator, row.decimals), row.text);
    }
}

TEST(ReportStatisticsTest, DecimalsOfADoubleHaveNoNegativeZero) {
    EXPECT_EQ(FixedDecimal(30.00555, 2), "30.01");
    EXPECT_EQ(FixedDecimal(-0.0001, 3), "0.000");
    EXPECT_EQ(FixedDecimal(0.5, 3), "0.500");
}

Distribution Of(const std::vector<std::int32_t>& values) {
    Distribution distribution;
    for (std::int32_t value : values) {
        distribution.Add(value);
    }
    return distribution;
}

TEST(ReportStatisticsTest, SummaryOfScores) {
    const struct {
        const char* name;
        std::vector<std::int32_t> values;
        const char *mean, *median, *sd;
    } rows[] = {
        {"none", {}, "", "", ""},
        // One value has no sample SD: n - 1 is 0.
        {"one", {7}, "7.00", "7.00", ""},
        {"odd count", {60, 29, 0}, "29.67", "29.00", "30.01"},
        // Median of 0, 29, 60, 60 is (29 + 60) / 2; SD sqrt(830.25) = 28.814.
        {"even count", {60, 60, 29, 0}, "37.25", "44.50", "28.81"},
        {"all equal", {5, 5, 5, 5}, "5.00", "5.00", "0.00"},
        {"negative", {-3, -1}, "-2.00", "-2.00", "1.41"},
        // Sums far beyond 32 bits stay exact: mean and median of the extremes.
        {"extremes",
         {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()},
         "-0.50",
         "-0.50",
         "3037000499.27"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Distribution values = Of(row.values);
        EXPECT_EQ(values.Count(), static_cast<std::int64_t>(row.values.size()));
        EXPECT_EQ(values.Mean(), row.mean);
        EXPECT_EQ(values.Median(), row.median);
        EXPECT_EQ(values.SampleSd(), row.sd);
    }
}

TEST(ReportStatisticsTest, MoreDifferentValuesThanCountedKeepTheSumsOnly) {
    Distribution values;
    const auto most = static_cast<std::int32_t>(MostDistinctValues);
    for (std::int32_t value = 0; value < most; ++value) {
        values.Add(value);
        values.Add(value);
    }
    EXPECT_FALSE(values.TooManyValues());
    EXPECT_EQ(values.Median(), FixedRatio(most - 1, 2, 2));
    values.Add(-1);
    EXPECT_TRUE(values.TooManyValues());
    EXPECT_TRUE(values.Counts().empty());
    EXPECT_EQ(values.Median(), "");
    // A value seen before still counts; count, mean and bounds stay exact.
    values.Add(0);
    EXPECT_EQ(values.Count(), 2 * std::int64_t{most} + 2);
    EXPECT_EQ(values.Mean(), FixedRatio(std::int64_t{most} * (most - 1) - 1, 2 * most + 2, 2));
    EXPECT_EQ(values.Minimum(), -1);
    EXPECT_EQ(values.Maximum(), most - 1);
}

TEST(ReportStatisticsTest, HistogramCoversTheAxisAndEveryValue) {
    const std::vector<HistogramBin> bins = Histogram(Of({0, 4, 5, 29, 60, 60}), 0, 60, 5, 13);
    ASSERT_EQ(bins.size(), 13u);
    EXPECT_EQ(bins[0].first, 0);
    EXPECT_EQ(bins[0].last, 4);
    EXPECT_EQ(bins[0].count, 2);
    EXPECT_EQ(bins[1].count, 1);
    EXPECT_EQ(bins[5].count, 1);
    EXPECT_EQ(bins[12].first, 60);
    EXPECT_EQ(bins[12].last, 60);
    EXPECT_EQ(bins[12].count, 2);

    // A damaged line's score widens the axis, and the bins with it.
    const std::vector<HistogramBin> wide = Histogram(Of({-40, 0, 999}), 0, 60, 5, 13);
    ASSERT_LE(wide.size(), 13u);
    EXPECT_EQ(wide.front().first, -40);
    EXPECT_EQ(wide.back().last, 999);
    std::int64_t total = 0;
    for (const HistogramBin& bin : wide) {
        total += bin.count;
        EXPECT_EQ(bin.last - bin.first, wide.front().last - wide.front().first);
    }
    EXPECT_EQ(total, 3);
}

TEST(ReportStatisticsTest, WilsonIntervals) {
    // Worked from the formula with z = 1.96: 5 of 10 gives 0.5 -+ 0.2634.
    const struct {
        std::int64_t right, trials;
        const char *low, *high;
    } rows[] = {
        {5, 10, "0.237", "0.763"}, {0, 10, "0.000", "0.278"}, {10, 10, "0.722", "1.000"},
        {1, 1, "0.207", "1.000"},  {3, 4, "0.301", "0.954"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.right) + " of " + std::to_string(row.trials));
        const Interval interval = WilsonInterval(row.right, row.trials);
        EXPECT_EQ(FixedDecimal(interval.low, 3), row.low);
        EXPECT_EQ(FixedDecimal(interval.high, 3), row.high);
    }
}

}  // namespace
}  // namespace woordreeks
