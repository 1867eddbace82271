// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CsvRecords.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace woordreeks {
namespace {

// A block of this size holds a few hundred lines of antwoord.txt, so that a
// record is read again only at the end of a block.
constexpr std::size_t FirstBufferSize = 256 * 1024;

}  // namespace

void AppendCsvField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char byte : field) {
        if (byte == '"') {
            out += '"';
        }
        out += byte;
    }
    out += '"';
}

CsvReader::CsvReader(std::string_view bytes)
    : recordBound_(std::numeric_limits<std::size_t>::max()), bytes_(bytes), atEnd_(true) {}

CsvReader::CsvReader(CsvSource source, std::size_t maxRecordBytes)
    : source_(std::move(source)),
      bufferBound_(maxRecordBytes < std::numeric_limits<std::size_t>::max() ? maxRecordBytes + 1
                                                                            : maxRecordBytes),
      recordBound_(maxRecordBytes),
      atEnd_(false) {
    buffer_.resize(std::min(FirstBufferSize, bufferBound_));
    bytes_ = std::string_view(buffer_.data(), 0);
}

bool CsvReader::Refill(std::size_t keepFrom) {
    if (atEnd_) {
        return false;
    }
    const std::size_t kept = bytes_.size() - keepFrom;
    std::memmove(buffer_.data(), buffer_.data() + keepFrom, kept);
    pos_ -= keepFrom;
    if (kept > buffer_.size() / 2 && buffer_.size() < bufferBound_) {
        // Doubling keeps the bytes read again, when a record outgrows the
        // buffer, below the record's own size.
        buffer_.resize(buffer_.size() > bufferBound_ / 2 ? bufferBound_ : buffer_.size() * 2);
    }
    std::size_t filled = kept;
    while (filled < buffer_.size()) {
        const std::size_t got =
            source_(std::span<char>(buffer_.data() + filled, buffer_.size() - filled));
        if (got == 0) {
            atEnd_ = true;
            break;
        }
        filled += got;
    }
    bytes_ = std::string_view(buffer_.data(), filled);
    return filled > kept;
}

void CsvReader::SkipLine() {
    for (;;) {
        const std::size_t lineFeed = bytes_.find('\n', pos_);
        if (lineFeed != std::string_view::npos) {
            pos_ = lineFeed + 1;
            ++line_;
            return;
        }
        pos_ = bytes_.size();
        if (!Refill(pos_)) {
            return;
        }
    }
}

std::optional<CsvRecord> CsvReader::Next() {
    resumed_ = false;
    for (;;) {
        if (pos_ == bytes_.size() && !Refill(pos_)) {
            return std::nullopt;
        }
        recordStart_ = pos_;
        recordLine_ = line_;
        CsvRecord record;
        const bool whole = ReadRecord(record);
        if (whole && pos_ - recordStart_ <= recordBound_) {
            return record;
        }
        if (whole || bytes_.size() - recordStart_ > recordBound_) {
            return TooLongRecord();
        }
        // The record goes on past the bytes held: read it again from its
        // start once more of it is there.
        pos_ = recordStart_;
        line_ = recordLine_;
        Refill(recordStart_);
    }
}

bool CsvReader::ReadRecord(CsvRecord& record) {
    record.firstLine = line_;
    enum class State { FieldStart, Unquoted, Quoted, AfterQuote };
    State state = State::FieldStart;
    std::string field;
    int quoteLine = 0;
    // Whether the bytes held end at pos_ with more to come from the source.
    const auto heldRunOut = [&] { return pos_ == bytes_.size() && !atEnd_; };
    const auto damaged = [&](CsvDamage damage, int line) {
        record.problem = CsvProblem{damage, line, static_cast<int>(record.fields.size()) + 1};
        if (damage == CsvDamage::UnterminatedQuote) {
            return true;
        }
        // The record ends with the line its damage stands on.
        const std::size_t lineFeed = bytes_.find('\n', pos_);
        if (lineFeed == std::string_view::npos) {
            pos_ = bytes_.size();
            return atEnd_;
        }
        pos_ = lineFeed + 1;
        ++line_;
        return true;
    };

    for (;;) {
        if (pos_ == bytes_.size()) {
            if (!atEnd_) {
                return false;
            }
            break;
        }
        const char byte = bytes_[pos_++];
        if (state == State::Quoted) {
            if (byte != '"') {
                line_ += byte == '\n' ? 1 : 0;
                field += byte;
            } else if (heldRunOut()) {
                return false;  // a doubled double quote, or the field's end?
            } else if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
                field += '"';
                ++pos_;
            } else {
                state = State::AfterQuote;
            }
            continue;
        }
        if (byte == ',') {
            record.fields.push_back(std::move(field));
            field.clear();
            state = State::FieldStart;
        } else if (byte == '\n') {
            ++line_;
            record.fields.push_back(std::move(field));
            return true;
        } else if (byte == '\r') {
            // A CR ends the record only with the LF after it, which it then
            // takes too, or right at the end of the bytes.
            if (heldRunOut()) {
                return false;
            }
            if (pos_ < bytes_.size()) {
                if (bytes_[pos_] != '\n') {
                    return damaged(CsvDamage::LoneCr, line_);
                }
                ++pos_;
                ++line_;
            }
            record.fields.push_back(std::move(field));
            return true;
        } else if (state == State::AfterQuote) {
            return damaged(CsvDamage::TextAfterClosingQuote, line_);
        } else if (byte == '"') {
            if (state == State::Unquoted) {
                return damaged(CsvDamage::QuoteInUnquotedField, line_);
            }
            state = State::Quoted;
            quoteLine = line_;
        } else {
            field += byte;
            state = State::Unquoted;
        }
    }
    if (state == State::Quoted) {
        return damaged(CsvDamage::UnterminatedQuote, quoteLine);
    }
    record.fields.push_back(std::move(field));
    return true;
}

CsvRecord CsvReader::TooLongRecord() {
    CsvRecord record;
    record.firstLine = recordLine_;
    record.problem = CsvProblem{CsvDamage::TooLong, recordLine_, 0};
    pos_ = recordStart_;
    line_ = recordLine_;
    SkipLine();
    resumed_ = true;
    return record;
}

void CsvReader::ResumeAfterFirstLine() {
    if (resumed_) {
        return;
    }
    pos_ = recordStart_;
    line_ = recordLine_;
    SkipLine();
}

}  // namespace woordreeks
