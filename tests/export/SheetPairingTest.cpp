// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/SheetPairing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace woordreeks {
namespace {

// A study in letters: each results line and each typed-words line is the
// text of its results line ("-" for a results line without scores, which
// never pairs), so that two lines are partners where their texts match.
struct Files {
    std::vector<std::string> results;
    std::vector<std::string> answers;
};

TextDigest DigestOf(const std::string& text) {
    TextDigest digest;
    digest.Add(text);
    return digest;
}

// What a walk found: for each results line (from 1) its partner's line or 0;
// the typed-words lines without a partner, in the order handed out.
struct Pairing {
    std::vector<std::int64_t> partnerOfResults;
    std::vector<std::int64_t> answersAlone;

    friend bool operator==(const Pairing&, const Pairing&) = default;
};

void PrintTo(const Pairing& pairing, std::ostream* out) {
    *out << "partners of the results lines:";
    for (const std::int64_t line : pairing.partnerOfResults) {
        *out << ' ' << line;
    }
    *out << "; typed-words lines alone:";
    for (const std::int64_t line : pairing.answersAlone) {
        *out << ' ' << line;
    }
}

Anchors AnchorsOf(const Files& files, std::size_t mostSampled) {
    AnchorSampler sampler(mostSampled);
    for (const std::string& line : files.results) {
        if (line != "-") {
            sampler.AddResults(DigestOf(line));
        }
    }
    for (const std::string& line : files.answers) {
        sampler.AddAnswer(DigestOf(line));
    }
    return sampler.Join();
}

Pairing Walk(const Files& files, std::size_t window, std::size_t mostSampled = MostSampled) {
    const Anchors anchors = AnchorsOf(files, mostSampled);
    std::size_t nextResults = 0;
    std::size_t nextAnswer = 0;
    Pairing pairing;
    std::int64_t handedOut = 0;
    SheetWalk(anchors, window)
        .Run(
            [&]() -> std::optional<ResultsRow> {
                if (nextResults == files.results.size()) {
                    return std::nullopt;
                }
                const std::string& text = files.results[nextResults++];
                ResultsRow row;
                row.line = static_cast<std::int64_t>(nextResults);
                row.digest = DigestOf(text);
                if (text != "-") {
                    row.scores = ScoreSet{};
                }
                return row;
            },
            [&]() -> std::optional<AnswerRow> {
                if (nextAnswer == files.answers.size()) {
                    return std::nullopt;
                }
                AnswerRow answer;
                answer.resultsLine = DigestOf(files.answers[nextAnswer++]);
                answer.line = static_cast<std::int64_t>(nextAnswer);
                return answer;
            },
            [&](const ResultsRow& row, const AnswerRow* partner) {
                EXPECT_EQ(row.line, ++handedOut) << "results lines in the order of the file";
                if (partner != nullptr) {
                    EXPECT_EQ(partner->resultsLine, row.digest) << "a partner of another text";
                }
                pairing.partnerOfResults.push_back(partner != nullptr ? partner->line : 0);
            },
            [&](const AnswerRow& answer) { pairing.answersAlone.push_back(answer.line); });
    EXPECT_EQ(nextResults, files.results.size()) << "ketres.txt read to its end";
    EXPECT_EQ(nextAnswer, files.answers.size()) << "antwoord.txt read to its end";
    return pairing;
}

// The pairing of a walk without bounds: for each text, the first
// typed-words line with the first results line, the second with the second.
Pairing Unbounded(const Files& files) {
    std::map<std::string, std::vector<std::int64_t>> answersOf;
    for (std::size_t n = 0; n < files.answers.size(); ++n) {
        answersOf[files.answers[n]].push_back(static_cast<std::int64_t>(n + 1));
    }
    std::map<std::string, std::size_t> taken;
    Pairing pairing;
    std::vector<bool> paired(files.answers.size() + 1, false);
    for (const std::string& text : files.results) {
        std::int64_t partner = 0;
        if (text != "-" && taken[text] < answersOf[text].size()) {
            partner = answersOf[text][taken[text]++];
            paired[static_cast<std::size_t>(partner)] = true;
        }
        pairing.partnerOfResults.push_back(partner);
    }
    for (std::size_t n = 1; n <= files.answers.size(); ++n) {
        if (!paired[n]) {
            pairing.answersAlone.push_back(static_cast<std::int64_t>(n));
        }
    }
    return pairing;
}

std::vector<std::string> Sheets(const std::string& prefix, int count) {
    std::vector<std::string> lines;
    for (int n = 0; n < count; ++n) {
        lines.push_back(prefix + std::to_string(n));
    }
    return lines;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SheetWalkTest, PairsAsTheSaveWroteThem) {
    const struct {
        const char* name;
        Files files;
        Pairing pairing;
    } rows[] = {
        {"both files empty", {{}, {}}, {{}, {}}},
        {"no typed words", {{"a", "-", "b"}, {}}, {{0, 0, 0}, {}}},
        {"typed words alone", {{}, {"a", "b"}}, {{}, {1, 2}}},
        {"every sheet in both", {{"a", "b", "c"}, {"a", "b", "c"}}, {{1, 2, 3}, {}}},
        {"results of sheets saved before antwoord.txt",
         {{"x", "y", "a", "b"}, {"a", "b"}},
         {{0, 0, 1, 2}, {}}},
        {"a save that stopped after the typed words", {{"a", "c"}, {"a", "b", "c"}}, {{1, 3}, {2}}},
        {"a line without scores never pairs", {{"a", "-", "b"}, {"a", "-", "b"}}, {{1, 0, 3}, {2}}},
        {"a results line saved twice", {{"a", "a", "b"}, {"a", "b"}}, {{1, 0, 2}, {}}},
        {"typed words saved twice", {{"a", "b"}, {"a", "a", "b"}}, {{1, 3}, {2}}},
        {"two lines swapped by hand", {{"b", "a", "c"}, {"a", "b", "c"}}, {{2, 1, 3}, {}}},
        {"one line changed in each file", {{"a", "B", "c"}, {"a", "b", "c"}}, {{1, 0, 3}, {2}}},
        {"one record, sheets in turn", {{"p", "q", "p"}, {"p", "p", "q"}}, {{1, 3, 2}, {}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Walk(row.files, WalkWindow), row.pairing);
        EXPECT_EQ(Unbounded(row.files), row.pairing);
    }
}

// Within its window the walk pairs as a walk without bounds would, however
// the lines of both files are mixed up: the pages of the studies that fit
// in the window are those that a pairing of the whole files gives.
TEST(SheetWalkTest, WithinTheWindowThePairsOfAWalkWithoutBounds) {
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Few texts, so that many lines share one.
        const auto texts = 1 + random() % 12;
        Files files;
        const auto line = [&] {
            return random() % 10 == 0 ? std::string("-") : "t" + std::to_string(random() % texts);
        };
        for (std::size_t n = random() % 40; n > 0; --n) {
            files.results.push_back(line());
        }
        for (std::size_t n = random() % 40; n > 0; --n) {
            const std::string text = line();
            files.answers.push_back(text == "-" ? "t0" : text);
        }
        EXPECT_EQ(Walk(files, 40), Unbounded(files));
    }
}

// A run that one file alone holds, longer than the window, is walked past:
// the anchors tell which file holds it.
TEST(SheetWalkTest, GoesPastALongRunOfEitherFile) {
    const std::vector<std::string> both = Sheets("s", 30);
    const struct {
        const char* name;
        Files files;
    } rows[] = {
        {"results before antwoord.txt was put in the folder",
         {Joined(Sheets("old", 50), both), both}},
        {"typed words of an earlier ketres.txt", {both, Joined(Sheets("old", 50), both)}},
        {"both", {Joined(Sheets("r", 40), both), Joined(Sheets("w", 25), both)}},
        {"antwoord.txt away for a while",
         {Joined(Joined(Sheets("a", 15), Sheets("gap", 40)), Sheets("b", 15)),
          Joined(Sheets("a", 15), Sheets("b", 15))}},
        {"ketres.txt away for a while",
         {Joined(Sheets("a", 15), Sheets("b", 15)),
          Joined(Joined(Sheets("a", 15), Sheets("gap", 40)), Sheets("b", 15))}},
        {"short runs in turn",
         {Joined(Joined(Sheets("a", 10), Sheets("r", 9)), Joined(Sheets("b", 10), Sheets("c", 10))),
          Joined(Joined(Sheets("a", 10), Sheets("b", 10)),
                 Joined(Sheets("w", 9), Sheets("c", 10)))}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Pairing unbounded = Unbounded(row.files);
        EXPECT_EQ(Walk(row.files, 4), unbounded);
        // With a sample of eight lines of each file, one sheet in four or five
        // is an anchor: fewer than a run holds, as in a study far larger than
        // the sample.
        EXPECT_EQ(Walk(row.files, 4, 8), unbounded);
    }
}

TEST(SheetWalkTest, ALineMovedFurtherThanTheWindowHasNoPartner) {
    // A results line moved to the end still finds its typed-words line,
    // which waits; a typed-words line moved to the end finds none, as the
    // results line gave up when the window of ketres.txt was full.
    std::vector<std::string> moved = Sheets("s", 20);
    moved.erase(moved.begin());
    moved.push_back("s0");
    const Pairing resultsMoved = Walk({moved, Sheets("s", 20)}, 4);
    EXPECT_EQ(resultsMoved, Unbounded({moved, Sheets("s", 20)}));

    const Pairing answerMoved = Walk({Sheets("s", 20), moved}, 4);
    EXPECT_EQ(answerMoved.partnerOfResults[0], 0);
    EXPECT_EQ(answerMoved.answersAlone, std::vector<std::int64_t>{20});
    for (std::size_t n = 1; n < 20; ++n) {
        EXPECT_EQ(answerMoved.partnerOfResults[n], static_cast<std::int64_t>(n)) << n;
    }
}

TEST(AnchorSamplerTest, PartnersAreSampledTogetherAndPairedInOrder) {
    AnchorSampler sampler(8);
    // Ten texts, each in three results lines and two typed-words lines.
    for (int round = 0; round < 3; ++round) {
        for (int text = 0; text < 10; ++text) {
            sampler.AddResults(DigestOf("t" + std::to_string(text)));
        }
    }
    for (int round = 0; round < 2; ++round) {
        for (int text = 0; text < 10; ++text) {
            sampler.AddAnswer(DigestOf("t" + std::to_string(text)));
        }
    }
    const Anchors anchors = sampler.Join();
    EXPECT_EQ(anchors.resultsSheets, 30);
    EXPECT_EQ(anchors.answerSheets, 20);
    // At most eight lines of each file, and of each text in the sample both
    // of its typed-words lines with its first two results lines.
    ASSERT_FALSE(anchors.pairs.empty());
    EXPECT_LE(anchors.pairs.size(), 8u);
    EXPECT_EQ(anchors.pairs.size() % 2, 0u);
    for (std::size_t n = 0; n < anchors.pairs.size(); ++n) {
        const Anchor& anchor = anchors.pairs[n];
        EXPECT_EQ(anchor.answer % 10, anchor.results % 10) << "one text";
        EXPECT_EQ(anchor.answer / 10, anchor.results / 10) << "the n-th with the n-th";
        if (n > 0) {
            EXPECT_LT(anchors.pairs[n - 1].answer, anchor.answer);
        }
    }
}

}  // namespace
}  // namespace woordreeks
