// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ReportPage.h"

#include "core/TestLayout.h"
#include "export/ExportMessages.h"
#include "export/ReportMessages.h"
#include "export/ReportStatistics.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace woordreeks {
namespace {

// Okabe and Ito's palette, which stays apart for the common kinds of colour
// blindness; each series also has a marker of its own.
constexpr std::array<const char*, 5> SeriesColours = {"#0072B2", "#E69F00", "#009E73", "#CC79A7",
                                                      "#D55E00"};

constexpr std::array<const char*, ScoreCount> ShortScoreNames = {"Any", "Right", "Span",
                                                                 "B1",  "B2",    "B3"};

constexpr const char* StyleSheet = R"(
:root { color-scheme: light; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 14px;
  line-height: 1.4; color: #1a1a1a; background: #fff; margin: 0; }
header, main { max-width: 1180px; margin: 0 auto; padding: 0 20px; }
h1 { font-size: 24px; margin: 20px 0 4px; }
h2 { font-size: 19px; margin: 0 0 8px; }
h3 { font-size: 15px; margin: 16px 0 6px; }
section { border-top: 2px solid #444; padding: 12px 0 20px; }
p { margin: 6px 0; max-width: 75ch; }
table { border-collapse: collapse; margin: 6px 0 14px; }
caption { text-align: left; font-weight: bold; padding: 2px 0 4px; }
th, td { border: 1px solid #bbb; padding: 2px 6px; text-align: right; vertical-align: top;
  overflow-wrap: anywhere; }
th { background: #eee; }
td.text, th.text { text-align: left; }
.charts { display: flex; flex-wrap: wrap; gap: 8px 24px; }
figure { margin: 0 0 12px; width: 560px; max-width: 100%; }
svg { display: block; width: 100%; height: auto; }
svg text { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 12px;
  fill: #1a1a1a; }
.axis { stroke: #444; stroke-width: 1; fill: none; }
.grid { stroke: #ddd; stroke-width: 1; }
.numbers { font-size: 12px; }
.sheets { font-size: 12px; width: 100%; }
.none { font-style: italic; }
@page { size: A4; margin: 14mm; }
@media print {
  body { font-size: 10pt; }
  header, main { max-width: none; padding: 0; }
  section { break-before: page; border-top: none; padding-top: 0; }
  section:first-of-type { break-before: auto; }
  figure, tr, caption { break-inside: avoid; }
  .charts { display: block; }
  figure { width: 100%; }
  .sheets, .numbers { font-size: 8pt; }
  th, td { padding: 1px 3px; }
}
)";

// Text for HTML: the five special characters as references, and controls
// (which HTML does not allow in text) as U+FFFD.
std::string Escape(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t n = 0; n < utf8.size(); ++n) {
        const auto byte = static_cast<unsigned char>(utf8[n]);
        switch (byte) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F) {
                    out += "\xEF\xBF\xBD";
                } else if (byte == 0xC2 && n + 1 < utf8.size() &&
                           static_cast<unsigned char>(utf8[n + 1]) < 0xA0) {
                    out += "\xEF\xBF\xBD";  // U+0080 to U+009F
                    ++n;
                } else {
                    out += static_cast<char>(byte);
                }
        }
    }
    return out;
}

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// An SVG coordinate, to one decimal.
std::string At(double value) {
    return FixedDecimal(value, 1);
}

std::string ScoresCells(const std::optional<ScoreSet>& scores) {
    std::string cells;
    for (std::size_t n = 0; n < ScoreCount; ++n) {
        cells += "<td>";
        if (scores) {
            cells += Number(scores->InOrder()[n]);
        }
        cells += "</td>";
    }
    return cells;
}

std::string ScoreHeaderCells() {
    std::string cells;
    for (std::size_t n = 0; n < ScoreCount; ++n) {
        cells += std::string("<th scope=\"col\"><abbr title=\"") + ScoreNames[n] + "\">" +
                 ShortScoreNames[n] + "</abbr></th>";
    }
    return cells;
}

// The greatest of a few round steps (1, 2, 5 times a power of ten) that
// divides the axis up to at least top into at most five parts.
std::int64_t TickStep(std::int64_t top) {
    for (std::int64_t power = 1;; power *= 10) {
        for (const std::int64_t unit : {1, 2, 5}) {
            if (unit * power * 5 >= top) {
                return unit * power;
            }
        }
    }
}

struct Series {
    std::string name;
    std::vector<std::optional<double>> values;  // one per category
    std::vector<std::optional<Interval>> intervals;
};

struct ChartText {
    std::string id;
    std::string title;
    std::string description;
    std::string xLabel;
    std::string yLabel;
};

constexpr double Width = 640;
constexpr double Height = 300;
constexpr double Left = 60;
constexpr double Right = 16;
constexpr double Bottom = 52;

// The SVG element's opening, title, description, and the legend for more
// than one series; returns the plot's top.
double OpenChart(std::string& svg, const ChartText& text, const std::vector<Series>& series,
                 bool lines) {
    // The first title and desc children name and describe the drawing for
    // screen readers (SVG's accessibility mapping), with no ids to refer by.
    svg += "<svg id=\"" + text.id + "\" viewBox=\"0 0 " + At(Width) + " " + At(Height) +
           "\" role=\"img\" xmlns=\"http://www.w3.org/2000/svg\">";
    svg += "<title>" + Escape(text.title) + "</title>";
    svg += "<desc>" + Escape(text.description) + "</desc>";
    if (series.size() < 2) {
        return 16;
    }
    double x = Left;
    for (std::size_t s = 0; s < series.size(); ++s) {
        const char* colour = SeriesColours[s % SeriesColours.size()];
        if (lines) {
            svg += "<line x1=\"" + At(x) + "\" y1=\"14\" x2=\"" + At(x + 18) +
                   "\" y2=\"14\" stroke=\"" + colour + "\" stroke-width=\"2\"/>";
        } else {
            svg += "<rect x=\"" + At(x) + "\" y=\"8\" width=\"14\" height=\"12\" fill=\"" + colour +
                   "\"/>";
        }
        svg += "<text x=\"" + At(x + 22) + "\" y=\"18\">" + Escape(series[s].name) + "</text>";
        x += 30 + 8.0 * static_cast<double>(series[s].name.size());
    }
    return 36;
}

void Axes(std::string& svg, const ChartText& text, double top, double yTop,
          const std::vector<std::pair<double, std::string>>& yTicks) {
    const double plotBottom = Height - Bottom;
    for (const auto& [value, label] : yTicks) {
        const double y = plotBottom - (plotBottom - top) * value / yTop;
        svg += "<line class=\"grid\" x1=\"" + At(Left) + "\" y1=\"" + At(y) + "\" x2=\"" +
               At(Width - Right) + "\" y2=\"" + At(y) + "\"/>";
        svg += "<text x=\"" + At(Left - 6) + "\" y=\"" + At(y + 4) + "\" text-anchor=\"end\">" +
               label + "</text>";
    }
    svg += "<path class=\"axis\" d=\"M" + At(Left) + " " + At(top) + "V" + At(plotBottom) + "H" +
           At(Width - Right) + "\"/>";
    svg += "<text x=\"" + At((Left + Width - Right) / 2) + "\" y=\"" + At(Height - 8) +
           "\" text-anchor=\"middle\">" + Escape(text.xLabel) + "</text>";
    svg += "<text transform=\"translate(14 " + At((top + plotBottom) / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">" + Escape(text.yLabel) + "</text>";
}

// Which category labels fit under the axis: every one, or every k-th.
std::size_t LabelEvery(std::size_t categories, std::size_t longest) {
    const double band = (Width - Left - Right) / static_cast<double>(categories);
    const double label = 8.0 * static_cast<double>(longest) + 6;
    return std::max<std::size_t>(1, static_cast<std::size_t>(label / band) + 1);
}

// Bars of counts, side by side for several series.
std::string BarChart(const ChartText& text, const std::vector<std::string>& categories,
                     const std::vector<Series>& series) {
    std::string svg;
    const double top = OpenChart(svg, text, series, false);
    double highest = 0;
    for (const Series& one : series) {
        for (const std::optional<double>& value : one.values) {
            highest = std::max(highest, value.value_or(0));
        }
    }
    const std::int64_t step =
        TickStep(std::max<std::int64_t>(1, static_cast<std::int64_t>(highest)));
    const std::int64_t yTop =
        std::max<std::int64_t>(step, (static_cast<std::int64_t>(highest) + step - 1) / step * step);
    std::vector<std::pair<double, std::string>> ticks;
    for (std::int64_t tick = 0; tick <= yTop; tick += step) {
        ticks.emplace_back(static_cast<double>(tick), Number(tick));
    }
    Axes(svg, text, top, static_cast<double>(yTop), ticks);
    const double plotBottom = Height - Bottom;
    const double band = (Width - Left - Right) / static_cast<double>(categories.size());
    const double barWidth = band * 0.8 / static_cast<double>(series.size());
    for (std::size_t s = 0; s < series.size(); ++s) {
        svg += "<g fill=\"" + std::string(SeriesColours[s % SeriesColours.size()]) + "\">";
        for (std::size_t c = 0; c < categories.size(); ++c) {
            const double value = series[s].values[c].value_or(0);
            if (value <= 0) {
                continue;
            }
            const double h = (plotBottom - top) * value / static_cast<double>(yTop);
            const double x = Left + band * static_cast<double>(c) + band * 0.1 +
                             barWidth * static_cast<double>(s);
            svg += "<rect class=\"mark\" x=\"" + At(x) + "\" y=\"" + At(plotBottom - h) +
                   "\" width=\"" + At(barWidth) + "\" height=\"" + At(h) + "\"/>";
        }
        svg += "</g>";
    }
    std::size_t longest = 1;
    for (const std::string& category : categories) {
        longest = std::max(longest, category.size());
    }
    const std::size_t every = LabelEvery(categories.size(), longest);
    for (std::size_t c = 0; c < categories.size(); c += every) {
        svg += "<text x=\"" + At(Left + band * (static_cast<double>(c) + 0.5)) + "\" y=\"" +
               At(plotBottom + 16) + "\" text-anchor=\"middle\">" + Escape(categories[c]) +
               "</text>";
    }
    svg += "</svg>";
    return svg;
}

std::string Marker(std::size_t series, double x, double y) {
    const char* colour = SeriesColours[series % SeriesColours.size()];
    const std::string fill = std::string(" fill=\"") + colour + "\"";
    switch (series % 5) {
        case 0:
            return "<circle class=\"mark\" cx=\"" + At(x) + "\" cy=\"" + At(y) + "\" r=\"4\"" +
                   fill + "/>";
        case 1:
            return "<rect class=\"mark\" x=\"" + At(x - 4) + "\" y=\"" + At(y - 4) +
                   "\" width=\"8\" height=\"8\"" + fill + "/>";
        case 2:
            return "<path class=\"mark\" d=\"M" + At(x) + " " + At(y - 5) + "L" + At(x + 5) + " " +
                   At(y + 4) + "H" + At(x - 5) + "Z\"" + fill + "/>";
        case 3:
            return "<path class=\"mark\" d=\"M" + At(x) + " " + At(y - 5) + "L" + At(x + 5) + " " +
                   At(y) + "L" + At(x) + " " + At(y + 5) + "L" + At(x - 5) + " " + At(y) + "Z\"" +
                   fill + "/>";
        default:
            return "<path class=\"mark\" d=\"M" + At(x - 4) + " " + At(y - 4) + "L" + At(x + 4) +
                   " " + At(y + 4) + "M" + At(x + 4) + " " + At(y - 4) + "L" + At(x - 4) + " " +
                   At(y + 4) + "\" stroke=\"" + colour + "\" stroke-width=\"2.5\"/>";
    }
}

// Proportions from 0 to 1 as lines with markers and their intervals as
// error bars.
std::string LineChart(const ChartText& text, const std::vector<std::string>& categories,
                      const std::vector<Series>& series) {
    std::string svg;
    const double top = OpenChart(svg, text, series, true);
    std::vector<std::pair<double, std::string>> ticks;
    for (int tick = 0; tick <= 4; ++tick) {
        ticks.emplace_back(tick / 4.0, FixedRatio(tick, 4, 2));
    }
    Axes(svg, text, top, 1.0, ticks);
    const double plotBottom = Height - Bottom;
    const double band = (Width - Left - Right) / static_cast<double>(categories.size());
    const auto xOf = [&](std::size_t c, std::size_t s) {
        // A small shift per series keeps the error bars of one position apart.
        return Left + band * (static_cast<double>(c) + 0.5) +
               3.0 * (static_cast<double>(s) - static_cast<double>(series.size() - 1) / 2);
    };
    const auto yOf = [&](double value) { return plotBottom - (plotBottom - top) * value; };
    for (std::size_t s = 0; s < series.size(); ++s) {
        const std::string colour = SeriesColours[s % SeriesColours.size()];
        std::string points;
        for (std::size_t c = 0; c < categories.size(); ++c) {
            if (series[s].values[c]) {
                points += (points.empty() ? "" : " ") + At(xOf(c, s)) + "," +
                          At(yOf(*series[s].values[c]));
            }
        }
        svg += "<polyline class=\"mark\" fill=\"none\" stroke=\"" + colour +
               "\" stroke-width=\"2\" points=\"" + points + "\"/>";
        for (std::size_t c = 0; c < categories.size(); ++c) {
            if (!series[s].values[c]) {
                continue;
            }
            if (series[s].intervals[c]) {
                svg += "<line x1=\"" + At(xOf(c, s)) + "\" y1=\"" +
                       At(yOf(series[s].intervals[c]->low)) + "\" x2=\"" + At(xOf(c, s)) +
                       "\" y2=\"" + At(yOf(series[s].intervals[c]->high)) + "\" stroke=\"" +
                       colour + "\" stroke-width=\"1\"/>";
            }
            svg += Marker(s, xOf(c, s), yOf(*series[s].values[c]));
        }
    }
    for (std::size_t c = 0; c < categories.size(); ++c) {
        svg += "<text x=\"" + At(Left + band * (static_cast<double>(c) + 0.5)) + "\" y=\"" +
               At(plotBottom + 16) + "\" text-anchor=\"middle\">" + Escape(categories[c]) +
               "</text>";
    }
    svg += "</svg>";
    return svg;
}

// A table of a chart's numbers: the x value first, one column per series.
std::string NumbersTable(const std::string& caption, const std::string& xLabel,
                         const std::vector<std::string>& categories,
                         const std::vector<std::string>& seriesNames,
                         const std::vector<std::vector<std::string>>& cells) {
    std::string html = "<table class=\"numbers\"><caption>" + Escape(caption) +
                       "</caption><thead><tr><th scope=\"col\">" + Escape(xLabel) + "</th>";
    for (const std::string& name : seriesNames) {
        html += "<th scope=\"col\">" + Escape(name) + "</th>";
    }
    html += "</tr></thead><tbody>";
    for (std::size_t c = 0; c < categories.size(); ++c) {
        html += "<tr><th scope=\"row\">" + Escape(categories[c]) + "</th>";
        for (const std::vector<std::string>& column : cells) {
            html += "<td>" + Escape(column[c]) + "</td>";
        }
        html += "</tr>";
    }
    html += "</tbody></table>";
    return html;
}

std::string BinLabel(const HistogramBin& bin) {
    return bin.first == bin.last ? Number(bin.first)
                                 : Number(bin.first) + "\xE2\x80\x93" + Number(bin.last);
}

std::string Plural(std::int64_t count, const char* one, const char* many) {
    return Number(count) + " " + (count == 1 ? one : many);
}

class Page {
  public:
    Page(const Study& study, SheetRows& sheets, const std::function<void(std::string_view)>& out)
        : study_(study), sheets_(sheets), out_(out) {}

    void Write() {
        html_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
        // Nothing from elsewhere, whatever the page holds: the browser is
        // told to load no script, font, style sheet or image from anywhere.
        html_ +=
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
            "style-src 'unsafe-inline'; img-src data:\">\n";
        html_ += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
        html_ += "<meta name=\"generator\" content=\"woordreeks-export " + Escape(study_.version) +
                 "\">\n";
        html_ += "<title>Woordreeks: the study at a glance</title>\n<style>" +
                 std::string(StyleSheet) + "</style>\n</head>\n<body>\n";
        html_ += "<header><h1>Woordreeks: the study at a glance</h1></header>\n<main>\n";
        Flush();
        StudySection();
        HealthSection();
        ScoresSection();
        SerialPositionSection();
        SpellingSection();
        SheetsSection();
        html_ += "</main>\n</body>\n</html>\n";
        Flush();
    }

  private:
    void Flush() {
        out_(html_);
        html_.clear();
    }

    bool Words() const { return study_.answers.present; }

    // A table's body opens before its first row: an empty one says nothing,
    // and HTML checkers warn of it.
    void OpenBody(bool& open) {
        if (!open) {
            html_ += "<tbody>";
            open = true;
        }
    }
    void CloseTable(bool bodyOpen) { html_ += bodyOpen ? "</tbody></table>\n" : "</table>\n"; }

    void NeedsWords() {
        html_ += "<p class=\"none\">This section needs the typed words, which " +
                 Escape(study_.answers.name) +
                 " keeps, and the folder has none. To switch it on, put an empty file named " +
                 Escape(study_.answers.name) +
                 " in the lab folder: every sheet saved from then on keeps its typed words, and "
                 "the next report shows them here.</p>\n";
    }

    void StudySection() {
        html_ += "<section id=\"study\">\n<h2>The study</h2>\n";
        html_ +=
            "<table id=\"files\"><caption>The files</caption><thead><tr><th scope=\"col\" "
            "class=\"text\">File</th><th scope=\"col\">Bytes</th><th scope=\"col\">Lines</th><th "
            "scope=\"col\">Sheets</th></tr></thead><tbody>";
        html_ += "<tr><th scope=\"row\" class=\"text\">" + Escape(study_.results.name) +
                 "</th><td>" + Number(study_.results.bytes) + "</td><td>" +
                 Number(study_.resultsLines) + "</td><td>" + Number(study_.resultsSheets) +
                 "</td></tr>";
        html_ += "<tr><th scope=\"row\" class=\"text\">" + Escape(study_.answers.name) + "</th>";
        if (Words()) {
            html_ += "<td>" + Number(study_.answers.bytes) + "</td><td>" +
                     Number(study_.answerSheets + study_.answerLinesLeftOut) + "</td><td>" +
                     Number(study_.answerSheets) + "</td></tr>";
        } else {
            html_ += "<td></td><td></td><td></td></tr>";
        }
        html_ += "</tbody></table>\n";
        if (Words()) {
            html_ += "<p id=\"matched\">" + Plural(study_.matched, "sheet is", "sheets are") +
                     " in both files with the same record and scores.</p>\n";
        } else {
            html_ += "<p id=\"matched\">The folder has no " + Escape(study_.answers.name) +
                     ", so this page shows what " + Escape(study_.results.name) +
                     " alone gives: the scores, the data's health and the sheets. The serial "
                     "position curves, the spelling slips and the recomputed scores need the "
                     "typed words.</p>\n";
        }
        html_ +=
            "<p>Line numbers count from 1, as a text editor counts them. Made by "
            "woordreeks-export " +
            Escape(study_.version) + ".</p>\n</section>\n";
        Flush();
    }

    void HealthSection() {
        html_ += "<section id=\"health\">\n<h2>The data&#39;s health</h2>\n";
        bool any = false;
        for (std::size_t n = 0; n < study_.health.size(); ++n) {
            const HealthList& list = study_.health[n];
            if (list.count == 0) {
                continue;
            }
            any = true;
            const HealthText& text = TextOf(static_cast<HealthKind>(n));
            const std::string other = text.kind == HealthKind::ResultsWithoutWords
                                          ? study_.answers.name
                                          : study_.results.name;
            html_ += "<table id=\"" + std::string(text.id) + "\" class=\"health\"><caption>" +
                     Escape(text.title) + " (" + Number(list.count) + ")</caption>";
            html_ +=
                "<thead><tr><th scope=\"col\" class=\"text\">File</th><th "
                "scope=\"col\">Line</th><th scope=\"col\" "
                "class=\"text\">Finding</th></tr></thead><tbody>";
            for (const HealthItem& item : list.items) {
                html_ += "<tr><td class=\"text\">" + Escape(item.file) + "</td><td>" +
                         Number(item.line) + "</td><td class=\"text\">" + Escape(item.finding) +
                         "</td></tr>";
            }
            html_ += "</tbody></table>\n";
            if (list.count > static_cast<std::int64_t>(list.items.size())) {
                html_ += "<p>The first " + Number(static_cast<std::int64_t>(list.items.size())) +
                         " of " + Number(list.count) + " are listed.</p>\n";
            }
            html_ += "<p><strong>What to do:</strong> " +
                     Escape(FillText(text.todo, {{"other", other}})) + "</p>\n";
            Flush();
        }
        if (!any) {
            html_ +=
                "<p id=\"healthy\">Nothing to report: every line has the usual fields, no "
                "line repeats the one before it, no cell would be taken as a formula";
            html_ += Words() ? ", and every sheet is in both files with the scores its typed "
                               "words give.</p>\n"
                             : ".</p>\n";
        }
        html_ += "</section>\n";
        Flush();
    }

    void ScoresSection() {
        html_ += "<section id=\"scores\">\n<h2>The six scores</h2>\n";
        html_ += "<p>The scores saved in " + Escape(study_.results.name) + ", over its " +
                 Plural(study_.resultsSheets, "sheet", "sheets") +
                 ". SD is the sample standard deviation.</p>\n";
        html_ +=
            "<table id=\"score-summary\"><caption>Summary of the six "
            "scores</caption><thead><tr><th "
            "scope=\"col\" class=\"text\">Score</th><th scope=\"col\">n</th><th "
            "scope=\"col\">Mean</th><th scope=\"col\">SD</th><th scope=\"col\">Median</th><th "
            "scope=\"col\">Minimum</th><th scope=\"col\">Maximum</th></tr></thead><tbody>";
        for (std::size_t n = 0; n < ScoreCount; ++n) {
            const Distribution& values = study_.scores[n];
            const auto bound = [](std::optional<std::int32_t> value) {
                return value ? Number(*value) : std::string();
            };
            html_ += std::string("<tr><th scope=\"row\" class=\"text\">") + ScoreNames[n] +
                     "</th><td>" + Number(values.Count()) + "</td><td>" + values.Mean() +
                     "</td><td>" + values.SampleSd() + "</td><td>" + values.Median() + "</td><td>" +
                     bound(values.Minimum()) + "</td><td>" + bound(values.Maximum()) + "</td></tr>";
        }
        html_ += "</tbody></table>\n";
        if (study_.resultsSheets == 0) {
            html_ += "<p class=\"none\">No sheet has scores yet.</p>\n</section>\n";
            Flush();
            return;
        }
        html_ += "<div class=\"charts\">\n";
        for (std::size_t n = 0; n < 3; ++n) {
            ScoreHistogram(n);
        }
        html_ += "</div>\n";
        BlockHistogram();
        html_ += "</section>\n";
        Flush();
    }

    // For a score with more different values than a Distribution counts,
    // which only a table of other numbers than scores has.
    void TooManyValues(const std::string& name) {
        html_ += "<p class=\"none\">" + Escape(name) + " takes more than " +
                 Number(static_cast<std::int64_t>(MostDistinctValues)) +
                 " different values, which no save writes: its median and histogram are left "
                 "out.</p>\n";
    }

    void ScoreHistogram(std::size_t score) {
        if (study_.scores[score].TooManyValues()) {
            TooManyValues(ScoreNames[score]);
            return;
        }
        // 0 to 60 in steps of five, unless a damaged line holds another value.
        const std::vector<HistogramBin> bins = Histogram(study_.scores[score], 0, 60, 5, 13);
        std::vector<std::string> categories;
        Series series{"Sheets", {}, {}};
        std::vector<std::string> counts;
        for (const HistogramBin& bin : bins) {
            categories.push_back(BinLabel(bin));
            series.values.emplace_back(static_cast<double>(bin.count));
            counts.push_back(Number(bin.count));
        }
        const std::string name = ScoreNames[score];
        const ChartText text{"histogram-" + name, "Histogram of " + name,
                             "Bars: how many sheets have each value of " + name + ", from " +
                                 categories.front() + " to " + categories.back() + ".",
                             name, "Sheets"};
        html_ += "<figure>" + BarChart(text, categories, {series}) +
                 NumbersTable("Numbers of the chart: " + text.title, name, categories, {"Sheets"},
                              {counts}) +
                 "</figure>\n";
    }

    void BlockHistogram() {
        for (std::size_t n = 3; n < ScoreCount; ++n) {
            if (study_.scores[n].TooManyValues()) {
                TooManyValues(ScoreNames[n]);
                return;
            }
        }
        // 0 to 20, each value its own bin, on one axis for the three.
        Distribution all;
        for (std::size_t n = 3; n < ScoreCount; ++n) {
            for (const auto& [value, count] : study_.scores[n].Counts()) {
                all.Add(value);
            }
        }
        const std::vector<HistogramBin> axis = Histogram(all, 0, 20, 1, 21);
        const std::int32_t low = axis.front().first;
        const std::int32_t high = axis.back().last;
        const std::int32_t width = axis.front().last - axis.front().first + 1;
        std::vector<std::string> categories;
        std::vector<Series> series;
        std::vector<std::vector<std::string>> cells;
        std::vector<std::string> names;
        for (std::size_t n = 3; n < ScoreCount; ++n) {
            const std::vector<HistogramBin> bins =
                HistogramOver(study_.scores[n], low, high, width);
            Series one{ScoreNames[n], {}, {}};
            std::vector<std::string> column;
            categories.clear();
            for (const HistogramBin& bin : bins) {
                categories.push_back(BinLabel(bin));
                one.values.emplace_back(static_cast<double>(bin.count));
                column.push_back(Number(bin.count));
            }
            names.push_back(ScoreNames[n]);
            series.push_back(std::move(one));
            cells.push_back(std::move(column));
        }
        const ChartText text{"histogram-blocks", "Histogram of the three block span scores",
                             "Bars side by side: how many sheets have each value of "
                             "SpanScoreBlock1, SpanScoreBlock2 and SpanScoreBlock3.",
                             "Block span score", "Sheets"};
        html_ += "<figure>" + BarChart(text, categories, series) +
                 NumbersTable("Numbers of the chart: " + text.title, "Block span score", categories,
                              names, cells) +
                 "</figure>\n";
    }

    void SerialChart(std::size_t block) {
        const SerialPosition& serial = study_.serial;
        std::vector<std::string> categories;
        for (int position = 1; position <= BoxCount; ++position) {
            categories.push_back(Number(position));
        }
        std::vector<Series> series;
        std::vector<std::vector<std::string>> proportions;
        std::vector<std::vector<std::string>> intervals;
        std::vector<std::string> names;
        for (std::size_t size = 2; size <= 6; ++size) {
            Series one{"Set size " + Number(static_cast<std::int64_t>(size)), {}, {}};
            std::vector<std::string> column;
            std::vector<std::string> bounds;
            const std::int64_t trials = serial.trials[block][size];
            for (std::size_t position = 1; position <= BoxCount; ++position) {
                if (position > size || trials == 0) {
                    one.values.emplace_back();
                    one.intervals.emplace_back();
                    column.emplace_back();
                    bounds.emplace_back();
                    continue;
                }
                const std::int64_t right = serial.right[block][size][position];
                const Interval interval = WilsonInterval(right, trials);
                one.values.emplace_back(static_cast<double>(right) / static_cast<double>(trials));
                one.intervals.emplace_back(interval);
                column.push_back(FixedRatio(right, trials, 3));
                bounds.push_back(FixedDecimal(interval.low, 3) + "\xE2\x80\x93" +
                                 FixedDecimal(interval.high, 3));
            }
            names.push_back(one.name);
            series.push_back(std::move(one));
            proportions.push_back(std::move(column));
            intervals.push_back(std::move(bounds));
        }
        const std::string over =
            block == 0 ? "all blocks" : "block " + Number(static_cast<std::int64_t>(block));
        const std::string id =
            block == 0 ? "serial-all" : "serial-block" + Number(static_cast<std::int64_t>(block));
        const ChartText text{
            id, "Serial position curves, " + over,
            "Lines, one per set size 2 to 6: the proportion of words recalled in their own box "
            "at each position, " +
                over + ", with 95% Wilson intervals as vertical bars.",
            "Position in the series", "Proportion right"};
        html_ += "<figure>" + LineChart(text, categories, series) +
                 NumbersTable("Numbers of the chart: " + text.title, "Position", categories, names,
                              proportions) +
                 NumbersTable("95% Wilson intervals of the chart: " + text.title, "Position",
                              categories, names, intervals) +
                 "</figure>\n";
    }

    void SerialPositionSection() {
        html_ += "<section id=\"serial-position\">\n<h2>Serial position</h2>\n";
        if (!Words()) {
            NeedsWords();
        } else if (study_.answerSheets == 0) {
            html_ +=
                "<p class=\"none\">" + Escape(study_.answers.name) + " holds no sheet yet.</p>\n";
        } else {
            const std::int64_t sheets = study_.answerSheets;
            html_ += "<p>For each set size, the proportion of the " +
                     Plural(sheets, "sheet", "sheets") + " in " + Escape(study_.answers.name) +
                     " whose answer at each position is the word presented there (the "
                     "program's own comparison). Over all blocks each proportion is of " +
                     Number(3 * sheets) + " series, one per block; per block of " + Number(sheets) +
                     ".</p>\n";
            SerialChart(0);
            html_ += "<div class=\"charts\">\n";
            for (std::size_t block = 1; block <= 3; ++block) {
                SerialChart(block);
            }
            html_ += "</div>\n";
        }
        html_ += "</section>\n";
        Flush();
    }

    void SpellingSection() {
        html_ += "<section id=\"spelling\">\n<h2>Spelling</h2>\n";
        if (!Words()) {
            NeedsWords();
            html_ += "</section>\n";
            Flush();
            return;
        }
        html_ += "<p>The tolerant re-score of woordreeks-export --per-sheet at tolerance " +
                 Number(study_.tolerance) +
                 ": an answer counts as a key word a few edits away (at most the tolerance, and "
                 "no more than one edit per four letters of the key word).</p>\n";
        const SpellingChange& change = study_.spelling;
        const std::int64_t scored = change.sheets;
        html_ += "<table id=\"spelling-change\"><caption>What forgiving slips changes, over " +
                 Plural(scored, "sheet", "sheets") +
                 "</caption><thead><tr><th scope=\"col\" class=\"text\">Score</th><th "
                 "scope=\"col\">Sheets changed</th><th scope=\"col\">Mean rise</th><th "
                 "scope=\"col\">Largest rise</th></tr></thead><tbody>";
        for (std::size_t n = 0; n < ScoreCount; ++n) {
            html_ += std::string("<tr><th scope=\"row\" class=\"text\">") + ScoreNames[n] +
                     "</th><td>" + Number(change.raised[n]) + "</td><td>" +
                     (scored > 0 ? FixedRatio(change.rise[n], scored, 2) : std::string()) +
                     "</td><td>" + Number(change.largest[n]) + "</td></tr>";
        }
        html_ += "</tbody></table>\n";
        Flush();

        html_ +=
            "<table id=\"spelling-sheets\" class=\"sheets\"><caption>Sheets whose scores "
            "change</caption><thead><tr><th scope=\"col\">" +
            Escape(study_.answers.name) + " line</th><th scope=\"col\" class=\"text\">Record</th>" +
            ScoreHeaderCells() + "</tr></thead>";
        bool body = false;
        // Only where the survey found a sheet to list: a walk is a read of both files.
        if (change.changed > 0) {
            sheets_.ForEach(true, [&](const SheetRow& sheet) {
                if (!sheet.recomputed || !sheet.tolerant || *sheet.recomputed == *sheet.tolerant) {
                    return;
                }
                OpenBody(body);
                html_ += "<tr><td>" + Number(sheet.answerLine) + "</td><td class=\"text\">" +
                         Escape(sheet.record) + (sheet.recordCut ? "\xE2\x80\xA6" : "") + "</td>";
                const auto before = sheet.recomputed->InOrder();
                const auto after = sheet.tolerant->InOrder();
                for (std::size_t n = 0; n < ScoreCount; ++n) {
                    const std::int64_t rise = std::int64_t{after[n]} - before[n];
                    html_ += "<td>" + (rise > 0 ? "+" + Number(rise) : Number(rise)) + "</td>";
                }
                html_ += "</tr>";
                if (html_.size() > 64 * 1024) {
                    Flush();
                }
            });
        }
        CloseTable(body);
        if (change.changed == 0) {
            html_ += "<p class=\"none\">No sheet's scores change.</p>\n";
        }

        const ForgivenPairs& forgiven = study_.forgiven;
        std::vector<std::pair<std::pair<std::string, std::string>, std::int64_t>> pairs(
            forgiven.counts.begin(), forgiven.counts.end());
        // The most frequent first; among equals, in the order of the texts.
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        constexpr std::size_t Shown = 20;
        html_ +=
            "<table id=\"spelling-pairs\"><caption>The most frequent slips forgiven in "
            "their own box</caption><thead><tr><th scope=\"col\" class=\"text\">Answer (as "
            "compared)</th><th scope=\"col\" class=\"text\">Key word</th><th "
            "scope=\"col\">Times</th></tr></thead>";
        body = false;
        for (std::size_t n = 0; n < std::min(Shown, pairs.size()); ++n) {
            OpenBody(body);
            html_ += "<tr><td class=\"text\">" + Escape(pairs[n].first.first) +
                     "</td><td class=\"text\">" + Escape(pairs[n].first.second) + "</td><td>" +
                     Number(pairs[n].second) + "</td></tr>";
        }
        CloseTable(body);
        if (pairs.empty()) {
            html_ += "<p class=\"none\">No slip was forgiven.</p>\n";
        } else if (pairs.size() > Shown) {
            html_ += "<p>The " + Number(static_cast<std::int64_t>(Shown)) + " most frequent of " +
                     Number(static_cast<std::int64_t>(pairs.size())) + " pairs.</p>\n";
        }
        if (forgiven.leftOut > 0) {
            html_ += "<p id=\"spelling-pairs-full\">More than " +
                     Number(static_cast<std::int64_t>(MostForgivenPairs)) +
                     " different pairs were forgiven: the table counts the first " +
                     Number(static_cast<std::int64_t>(MostForgivenPairs)) +
                     " to occur, and leaves out " +
                     Plural(forgiven.leftOut, "forgiven answer", "forgiven answers") +
                     " of pairs that came later, so a pair among those could be more frequent "
                     "than the last shown.</p>\n";
        }
        html_ += "</section>\n";
        Flush();
    }

    void SheetsSection() {
        html_ += "<section id=\"sheets\">\n<h2>The sheets</h2>\n";
        html_ +=
            "<p>One row per sheet: its line in each file (empty where a file has none), "
            "its participant record (the record's lines joined by commas, as " +
            Escape(study_.results.name) +
            " holds them; longer ones end in \xE2\x80\xA6), "
            "the scores saved, and the scores recomputed from the typed words. Any, Right, "
            "Span, B1, B2 and B3 are AnyPositionScore, RightPositionScore, SpanScore and "
            "SpanScoreBlock1 to 3.</p>\n";
        html_ +=
            "<table id=\"sheet-table\" class=\"sheets\"><caption>The sheets</caption><thead>"
            "<tr><th scope=\"colgroup\" colspan=\"3\"></th><th scope=\"colgroup\" "
            "colspan=\"6\">Saved</th><th scope=\"colgroup\" colspan=\"6\">Recomputed</th>"
            "</tr><tr><th scope=\"col\">" +
            Escape(study_.results.name) + "</th><th scope=\"col\">" + Escape(study_.answers.name) +
            "</th><th scope=\"col\" class=\"text\">Record</th>" + ScoreHeaderCells() +
            ScoreHeaderCells() + "</tr></thead>";
        bool body = false;
        sheets_.ForEach(false, [&](const SheetRow& sheet) {
            OpenBody(body);
            html_ += "<tr><td>" + (sheet.resultsLine > 0 ? Number(sheet.resultsLine) : "") +
                     "</td><td>" + (sheet.answerLine > 0 ? Number(sheet.answerLine) : "") +
                     "</td><td class=\"text\">" + Escape(sheet.record) +
                     (sheet.recordCut ? "\xE2\x80\xA6" : "") + "</td>" + ScoresCells(sheet.saved) +
                     ScoresCells(sheet.recomputed) + "</tr>\n";
            if (html_.size() > 64 * 1024) {
                Flush();
            }
        });
        CloseTable(body);
        html_ += "</section>\n";
        Flush();
    }

    const Study& study_;
    SheetRows& sheets_;
    const std::function<void(std::string_view)>& out_;
    std::string html_;
};

}  // namespace

void WriteReportPage(const Study& study, SheetRows& sheets,
                     const std::function<void(std::string_view)>& out) {
    Page(study, sheets, out).Write();
}

}  // namespace woordreeks
