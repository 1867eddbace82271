// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/SheetPairing.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <utility>

namespace woordreeks {
namespace {

// Spreads the bits of a hash over the whole word (the finaliser of
// SplitMix64), so that the sample's rule on its top bits takes lines evenly.
std::uint64_t Mixed(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9u;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebu;
    x ^= x >> 31;
    return x;
}

constexpr int MostLevel = 63;

}  // namespace

bool AnchorSampler::Sampled(const TextDigest& line) const {
    const std::uint64_t bits = Mixed(line.Hash() ^ static_cast<std::uint64_t>(line.Length()));
    return level_ == 0 || bits >> (64 - level_) == 0;
}

void AnchorSampler::Add(std::vector<Sample>& side, std::int64_t& count, const TextDigest& line) {
    const std::int64_t place = count++;
    if (!Sampled(line)) {
        return;
    }
    side.push_back({line, place});
    while (side.size() > most_ && level_ < MostLevel) {
        ++level_;
        for (std::vector<Sample>* samples : {&results_, &answers_}) {
            std::erase_if(*samples, [&](const Sample& sample) { return !Sampled(sample.line); });
        }
    }
    if (side.size() > most_) {
        side.pop_back();  // one text over and over: more of it tells nothing
    }
}

void AnchorSampler::AddResults(const TextDigest& line) {
    Add(results_, resultsCount_, line);
}

void AnchorSampler::AddAnswer(const TextDigest& line) {
    Add(answers_, answerCount_, line);
}

Anchors AnchorSampler::Join() {
    const auto byText = [](const Sample& a, const Sample& b) {
        return a.line != b.line ? a.line < b.line : a.place < b.place;
    };
    std::sort(results_.begin(), results_.end(), byText);
    std::sort(answers_.begin(), answers_.end(), byText);
    Anchors anchors;
    anchors.answerSheets = answerCount_;
    anchors.resultsSheets = resultsCount_;
    auto r = results_.begin();
    for (auto a = answers_.begin(); a != answers_.end();) {
        while (r != results_.end() && r->line < a->line) {
            ++r;
        }
        // The runs of one text in both files, each in the order of its file.
        for (; a != answers_.end() && r != results_.end() && a->line == r->line; ++a, ++r) {
            anchors.pairs.push_back({a->place, r->place});
        }
        const TextDigest text = a != answers_.end() ? a->line : TextDigest{};
        while (a != answers_.end() && a->line == text) {
            ++a;
        }
    }
    std::sort(anchors.pairs.begin(), anchors.pairs.end(),
              [](const Anchor& a, const Anchor& b) { return a.answer < b.answer; });
    results_.clear();
    results_.shrink_to_fit();
    answers_.clear();
    answers_.shrink_to_fit();
    return anchors;
}

namespace {

// One walk's state: the lines that wait, in the order of their files, and
// an index from text to the lines of each file that wait for a partner.
class Walk {
  public:
    Walk(const Anchors& anchors, std::size_t window, const SheetWalk::OnResults& onResults,
         const SheetWalk::OnAnswerAlone& onAnswerAlone)
        : anchors_(anchors),
          window_(std::max<std::size_t>(window, 1)),
          onResults_(onResults),
          onAnswerAlone_(onAnswerAlone) {}

    void Run(const SheetWalk::NextResults& nextResults, const SheetWalk::NextAnswer& nextAnswer) {
        for (;;) {
            HandOutResults();
            if (!answersDone_ && answers_.size() < window_) {
                if (std::optional<AnswerRow> answer = nextAnswer()) {
                    ArriveAnswer(std::move(*answer));
                } else {
                    answersDone_ = true;
                }
                continue;
            }
            if (!resultsDone_ && results_.size() < window_) {
                if (std::optional<ResultsRow> row = nextResults()) {
                    ArriveResults(std::move(*row));
                } else {
                    resultsDone_ = true;
                }
                continue;
            }
            // Each file is read to its end or has a full window, and a line
            // at the front of a window waits: one gives up. Once a file is
            // read to its end, the other file's line at the front has no
            // partner to come.
            if (results_.empty() && answers_.empty()) {
                return;
            }
            if (answers_.empty() || (!results_.empty() && answersDone_)) {
                GiveUpResults();
            } else if (results_.empty() || resultsDone_) {
                GiveUpAnswer();
            } else if (ResultsGiveUp()) {
                GiveUpResults();
            } else {
                GiveUpAnswer();
            }
        }
    }

  private:
    struct WaitingResults {
        ResultsRow row;
        std::int64_t place = -1;  // among the lines with scores; -1: none
        bool settled = false;     // paired, or no line to pair
        std::optional<AnswerRow> partner;
        std::multimap<TextDigest, std::int64_t>::iterator index;
    };
    struct WaitingAnswer {
        AnswerRow row;
        std::multimap<TextDigest, std::int64_t>::iterator index;
    };

    void HandOutResults() {
        while (!results_.empty() && results_.front().settled) {
            const WaitingResults& front = results_.front();
            onResults_(front.row, front.partner ? &*front.partner : nullptr);
            results_.pop_front();
            ++resultsFront_;
        }
    }

    void ArriveAnswer(AnswerRow answer) {
        const std::int64_t place = answerPlace_++;
        const auto waiting = resultsIndex_.lower_bound(answer.resultsLine);
        if (waiting != resultsIndex_.end() && waiting->first == answer.resultsLine) {
            WaitingResults& row =
                results_[static_cast<std::size_t>(waiting->second - resultsFront_)];
            row.partner = std::move(answer);
            row.settled = true;
            resultsIndex_.erase(waiting);
            return;
        }
        // The later of equal texts after the earlier: a multimap keeps them
        // in the order they came.
        const auto index = answerIndex_.emplace(answer.resultsLine, place);
        answers_.emplace(place, WaitingAnswer{std::move(answer), index});
    }

    void ArriveResults(ResultsRow row) {
        const std::int64_t sequence = resultsFront_ + static_cast<std::int64_t>(results_.size());
        WaitingResults& entry = results_.emplace_back();
        entry.row = std::move(row);
        if (!entry.row.scores) {
            entry.settled = true;
            return;
        }
        entry.place = resultsPlace_++;
        const auto waiting = answerIndex_.lower_bound(entry.row.digest);
        if (waiting != answerIndex_.end() && waiting->first == entry.row.digest) {
            const auto answer = answers_.find(waiting->second);
            entry.partner = std::move(answer->second.row);
            entry.settled = true;
            answers_.erase(answer);
            answerIndex_.erase(waiting);
            return;
        }
        entry.index = resultsIndex_.emplace(entry.row.digest, sequence);
    }

    void GiveUpResults() {
        WaitingResults& front = results_.front();
        resultsIndex_.erase(front.index);
        front.settled = true;
    }

    void GiveUpAnswer() {
        const auto front = answers_.begin();
        answerIndex_.erase(front->second.index);
        onAnswerAlone_(front->second.row);
        answers_.erase(front);
    }

    // Whether the results line at the front gives up rather than the
    // typed-words line at the front, with both windows full and both files
    // still to be read on: the file with more sheets to go before the next
    // anchor past both (or the end) holds a run the other has not.
    bool ResultsGiveUp() {
        const std::int64_t answerAt = answers_.begin()->first;
        const std::int64_t resultsAt = results_.front().place;
        const std::vector<Anchor>& pairs = anchors_.pairs;
        // Both fronts only move on, so an anchor behind either is behind for good.
        while (nextAnchor_ < pairs.size() &&
               (pairs[nextAnchor_].answer < answerAt || pairs[nextAnchor_].results < resultsAt)) {
            ++nextAnchor_;
        }
        const Anchor next = nextAnchor_ < pairs.size()
                                ? pairs[nextAnchor_]
                                : Anchor{anchors_.answerSheets, anchors_.resultsSheets};
        return next.results - resultsAt >= next.answer - answerAt;
    }

    const Anchors& anchors_;
    std::size_t window_;
    const SheetWalk::OnResults& onResults_;
    const SheetWalk::OnAnswerAlone& onAnswerAlone_;

    std::deque<WaitingResults> results_;  // from the oldest line not handed out on
    std::int64_t resultsFront_ = 0;       // the sequence number of results_.front()
    std::multimap<TextDigest, std::int64_t> resultsIndex_;  // to sequence numbers
    std::map<std::int64_t, WaitingAnswer> answers_;         // by place in antwoord.txt
    std::multimap<TextDigest, std::int64_t> answerIndex_;   // to places
    std::int64_t resultsPlace_ = 0;
    std::int64_t answerPlace_ = 0;
    bool resultsDone_ = false;
    bool answersDone_ = false;
    std::size_t nextAnchor_ = 0;
};

}  // namespace

void SheetWalk::Run(const NextResults& nextResults, const NextAnswer& nextAnswer,
                    const OnResults& onResults, const OnAnswerAlone& onAnswerAlone) const {
    Walk(anchors_, window_, onResults, onAnswerAlone).Run(nextResults, nextAnswer);
}

}  // namespace woordreeks
