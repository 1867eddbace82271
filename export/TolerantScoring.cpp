// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/TolerantScoring.h"

#include "core/TestLayout.h"
#include "export/EditDistance.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

namespace woordreeks {
namespace {

// The texts of the key words credited on one line so far.
class CreditedTexts {
  public:
    bool Holds(const Word10& word) const {
        const auto end = words_.begin() + count_;
        return std::find(words_.begin(), end, word) != end;
    }
    // At most one per box.
    void Add(const Word10& word) { words_[static_cast<std::size_t>(count_++)] = word; }

  private:
    std::array<Word10, BoxCount> words_{};
    std::ptrdiff_t count_ = 0;
};

}  // namespace

int AllowedEdits(std::size_t keyLength, int tolerance) {
    return std::min(tolerance, static_cast<int>(keyLength / 4));
}

bool CountsAs(const Word10& answer, const Word10& key, int tolerance) {
    if (answer == key) {
        return true;
    }
    const int allowed = AllowedEdits(key.size(), tolerance);
    // Each edit changes the length by one at most: a word further from the
    // key's length (an empty box, most often) needs no distance worked out.
    const auto lengths =
        static_cast<std::ptrdiff_t>(answer.size()) - static_cast<std::ptrdiff_t>(key.size());
    return allowed > 0 && std::abs(lengths) <= allowed &&
           DamerauLevenshtein(answer.view(), key.view()) <= allowed;
}

ScoreSet ComputeTolerantScores(const WordGrid& answerGrid, const WordGrid& keyGrid, int tolerance) {
    ScoreSet scores;
    for (int line = 1; line <= LineCount; ++line) {
        const int setSize = SetSizeTable[line];
        CreditedTexts credited;
        for (int box = 1; box <= BoxCount; ++box) {
            const Word10& answer = answerGrid.At(line, box);
            // An exact match first, so that forgiving slips never takes a
            // key word away from the box that recalled it exactly.
            const Word10* creditedWith = nullptr;
            for (int k = 1; k <= setSize && creditedWith == nullptr; ++k) {
                const Word10& key = keyGrid.At(line, k);
                if (answer == key && !credited.Holds(key)) {
                    creditedWith = &key;
                }
            }
            for (int k = 1; k <= setSize && creditedWith == nullptr; ++k) {
                const Word10& key = keyGrid.At(line, k);
                if (CountsAs(answer, key, tolerance) && !credited.Holds(key)) {
                    creditedWith = &key;
                }
            }
            if (creditedWith != nullptr) {
                credited.Add(*creditedWith);
                ++scores.AnyPositionScore;
            }
        }

        std::int32_t inPlace = 0;
        for (int k = 1; k <= setSize; ++k) {
            if (CountsAs(answerGrid.At(line, k), keyGrid.At(line, k), tolerance)) {
                ++inPlace;
            }
        }
        TallyRightPositions(scores, line, inPlace);
    }
    return scores;
}

}  // namespace woordreeks
