// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/StudyData.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The pairing of ketres.txt's lines with antwoord.txt's, in memory that does
// not grow with the files. The save appends a sheet's typed-words line and
// then its results line, so the two files hold their sheets in one order,
// with runs that only one file has: the results of the sheets saved before
// antwoord.txt was put in the folder, a typed-words line whose results line
// a stopped save never wrote, a line changed by hand. A results line (with
// six scores) and a typed-words line are partners when the results line's
// text is the one that the typed-words line's record and saved scores make.
namespace woordreeks {

// Sheets that both files hold, each as its place among the sheets of its
// file (from 0): the results lines with scores and the typed-words lines. A
// survey of both files finds them among a sample of their lines (a line is
// in the sample or not by its text's hash, so that partners are in it
// together), and a walk steers by them past a run that one file alone has,
// however long.
struct Anchor {
    std::int64_t answer;
    std::int64_t results;
};
struct Anchors {
    std::vector<Anchor> pairs;  // in the order of antwoord.txt
    std::int64_t answerSheets = 0;
    std::int64_t resultsSheets = 0;
};

// The most lines of each file that the sample holds, 384 KiB each. Beyond
// that it keeps one line in two of those it took, then one in four, and so
// on: the anchors of a longer study are further apart.
inline constexpr std::size_t MostSampled = 16384;

class AnchorSampler {
  public:
    explicit AnchorSampler(std::size_t most = MostSampled) : most_(most) {}

    // Each results line with scores, and each sheet of antwoord.txt, in the
    // order of its file: the digest of the results line it is or makes.
    void AddResults(const TextDigest& line);
    void AddAnswer(const TextDigest& line);

    // Pairs the sampled lines as a walk without bounds would: the first
    // typed-words line of a text with the first results line of that text,
    // the second with the second, and so on.
    Anchors Join();

  private:
    struct Sample {
        TextDigest line;
        std::int64_t place;
    };
    bool Sampled(const TextDigest& line) const;
    void Add(std::vector<Sample>& side, std::int64_t& count, const TextDigest& line);

    std::size_t most_;
    int level_ = 0;  // a line is sampled where the top level_ bits of its hash are 0
    std::vector<Sample> results_;
    std::vector<Sample> answers_;
    std::int64_t resultsCount_ = 0;
    std::int64_t answerCount_ = 0;
};

// How many lines of each file a walk holds at most while it looks for their
// partners.
inline constexpr std::size_t WalkWindow = 4096;

// Walks ketres.txt and antwoord.txt side by side and pairs their lines: a
// line arriving from either file takes the earliest line of the other file,
// not yet taken, whose text it matches. Lines wait for a partner within a
// window of each file: at most `window` results lines from the oldest that
// waits on, and at most `window` typed-words lines that wait. Where both
// windows are full, one line must give up, and it is listed without a
// partner: the one of the file with more sheets to go before the next
// anchor (or the end), as that file holds a run the other has not; on a tie
// the results line. A line whose partner is not within the window where the
// walk reaches it is so listed; within the window the pairs are those of a
// walk without bounds.
class SheetWalk {
  public:
    using NextResults = std::function<std::optional<ResultsRow>()>;
    using NextAnswer = std::function<std::optional<AnswerRow>()>;
    // Each results line in the order of ketres.txt, with its partner or none.
    using OnResults = std::function<void(const ResultsRow&, const AnswerRow* partner)>;
    // Each typed-words line without a partner, in the order of antwoord.txt.
    using OnAnswerAlone = std::function<void(const AnswerRow&)>;

    // The anchors must outlive the walk.
    explicit SheetWalk(const Anchors& anchors, std::size_t window = WalkWindow)
        : anchors_(anchors), window_(window) {}

    // Reads both sources to their end.
    void Run(const NextResults& nextResults, const NextAnswer& nextAnswer,
             const OnResults& onResults, const OnAnswerAlone& onAnswerAlone) const;

  private:
    const Anchors& anchors_;
    std::size_t window_;
};

}  // namespace woordreeks
