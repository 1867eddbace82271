// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ResultsTable.h"

#include "core/AnswerFile.h"
#include "core/TextLines.h"
#include "export/ExportTables.h"
#include "platform/ByteSource.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace woordreeks {
namespace {

// Longer than any whole number of 32 bits, and than a formula's shown head.
constexpr std::size_t FieldHeadSize = 20;
constexpr std::size_t LineHeadSize = RecordShown + 1;

}  // namespace

class ResultsTableReader::Line {
  public:
    void Text(std::string_view text) {
        digest_.Add(text);
        if (head_.size() < LineHeadSize) {
            head_.append(text.substr(0, LineHeadSize - head_.size()));
        }
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t comma = text.find(',', at);
            const std::string_view piece = text.substr(at, comma - at);
            AddToField(piece);
            if (comma == std::string_view::npos) {
                break;
            }
            EndField();
            at = comma + 1;
        }
    }

    ResultsRow Finish(std::int64_t number) {
        ResultsRow row;
        row.line = number;
        const bool textAfterLastComma = fieldLength_ > 0;
        row.fields = commas_ + (textAfterLastComma ? 1 : 0);
        row.digest = digest_;
        if (!textAfterLastComma && commas_ >= ScoreCount) {
            std::array<std::int32_t, ScoreCount> scores{};
            bool numbers = true;
            for (std::size_t n = 0; n < scores.size() && numbers; ++n) {
                const Field& field = Last(ScoreCount - static_cast<std::int64_t>(n));
                const std::optional<std::int32_t> score =
                    field.length <= static_cast<std::int64_t>(FieldHeadSize)
                        ? ParseScore(field.head)
                        : std::nullopt;
                numbers = score.has_value();
                scores[n] = score.value_or(0);
            }
            if (numbers) {
                row.scores =
                    ScoreSet{scores[0], scores[1], scores[2], scores[3], scores[4], scores[5]};
            }
        }
        // The record: the text before the first score, without its comma.
        const std::int64_t recordFields = row.scores ? commas_ - ScoreCount : row.fields;
        // Without scores, the whole line stands for the record, less the
        // comma that ends its last field.
        std::int64_t recordEnd = digest_.Length() - (commas_ > 0 && !textAfterLastComma ? 1 : 0);
        if (row.scores) {
            recordEnd = commas_ > ScoreCount ? Last(ScoreCount + 1).end : 0;
        }
        row.recordCut = recordEnd > static_cast<std::int64_t>(RecordShown);
        row.recordHead = head_.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(
                                             recordEnd, static_cast<std::int64_t>(RecordShown))));
        for (FormulaCell& cell : formulas_) {
            if (cell.field <= recordFields && row.formulas.size() < FormulasPerLine) {
                row.formulas.push_back(std::move(cell));
            }
        }
        return row;
    }

  private:
    struct Field {
        std::string head;
        std::int64_t length = 0;
        std::int64_t end = 0;  // where its comma stands in the line, from 0
    };

    void AddToField(std::string_view piece) {
        if (current_.head.size() < FieldHeadSize) {
            current_.head.append(piece.substr(0, FieldHeadSize - current_.head.size()));
        }
        current_.length += static_cast<std::int64_t>(piece.size());
        fieldLength_ = current_.length;
        position_ += static_cast<std::int64_t>(piece.size());
    }

    void EndField() {
        ++commas_;
        current_.end = position_;
        ++position_;
        if (StartsLikeFormula(current_.head) && formulas_.size() < FormulasPerLine + ScoreCount) {
            formulas_.push_back({commas_, current_.head});
        }
        last_[static_cast<std::size_t>(commas_ % Kept)] = std::move(current_);
        current_ = Field{};
        fieldLength_ = 0;
    }

    // The field that ended with the back-th comma from the end (from 1).
    const Field& Last(std::int64_t back) const {
        return last_[static_cast<std::size_t>((commas_ - back + 1) % Kept)];
    }

    static constexpr std::int64_t Kept = ScoreCount + 1;
    TextDigest digest_;
    std::string head_;
    Field current_;
    std::array<Field, Kept> last_;
    std::int64_t commas_ = 0;
    std::int64_t fieldLength_ = 0;
    std::int64_t position_ = 0;
    std::vector<FormulaCell> formulas_;
};

ResultsTableReader::ResultsTableReader(ByteSource& bytes)
    : bytes_(bytes), block_(new char[BufferedReader::BlockSize]), line_(std::make_unique<Line>()) {}

ResultsTableReader::~ResultsTableReader() = default;

std::optional<ResultsRow> ResultsTableReader::Next() {
    for (;;) {
        if (at_ == end_ && !exhausted_) {
            at_ = 0;
            end_ = bytes_.ReadSome({block_.get(), BufferedReader::BlockSize});
            bytesRead_ += static_cast<std::int64_t>(end_);
            exhausted_ = end_ == 0;
        }
        if (exhausted_) {
            if (!lines_.InLine()) {
                return std::nullopt;
            }
            // The last line, which needs no LF; a new splitter starts no other.
            lines_ = LineSplitter(CtrlZRule::IsText);
            std::optional<ResultsRow> row = line_->Finish(++number_);
            line_ = std::make_unique<Line>();
            return row;
        }
        // Up to the next LF only, so that the line it ends is handed out at once.
        const std::string_view rest(block_.get() + at_, end_ - at_);
        const std::size_t lf = rest.find('\n');
        const std::string_view run = rest.substr(0, lf == std::string_view::npos ? lf : lf + 1);
        bool ended = false;
        lines_.SplitChunks(
            run, [&](std::string_view text) { line_->Text(text); }, [] {}, [&] { ended = true; });
        at_ += run.size();
        if (ended) {
            std::optional<ResultsRow> row = line_->Finish(++number_);
            line_ = std::make_unique<Line>();
            return row;
        }
    }
}

std::int64_t ReadResultsTable(ByteSource& bytes, const std::function<void(ResultsRow)>& row) {
    ResultsTableReader reader(bytes);
    while (std::optional<ResultsRow> next = reader.Next()) {
        row(std::move(*next));
    }
    return reader.BytesRead();
}

}  // namespace woordreeks
