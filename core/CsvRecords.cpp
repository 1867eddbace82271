// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CsvRecords.h"

namespace woordreeks {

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

void CsvReader::SkipLine() {
    const std::size_t lineFeed = bytes_.find('\n', pos_);
    if (lineFeed == std::string_view::npos) {
        pos_ = bytes_.size();
    } else {
        pos_ = lineFeed + 1;
        ++line_;
    }
}

std::optional<CsvRecord> CsvReader::Next() {
    if (pos_ >= bytes_.size()) {
        return std::nullopt;
    }
    recordStart_ = pos_;
    recordLine_ = line_;
    CsvRecord record;
    record.firstLine = line_;

    enum class State { FieldStart, Unquoted, Quoted, AfterQuote };
    State state = State::FieldStart;
    std::string field;
    int quoteLine = 0;
    const auto damaged = [&](CsvDamage damage, int line) {
        record.problem = CsvProblem{damage, line, static_cast<int>(record.fields.size()) + 1};
        if (damage != CsvDamage::UnterminatedQuote) {
            SkipLine();
        }
        return record;
    };
    // Whether the byte just taken, outside double quotes, ends the record;
    // a CR does so only with the LF after it, which it then takes too.
    const auto endsLine = [&](char byte) {
        if (byte == '\n') {
            ++line_;
            return true;
        }
        if (pos_ == bytes_.size()) {
            return true;
        }
        if (bytes_[pos_] == '\n') {
            ++pos_;
            ++line_;
            return true;
        }
        return false;
    };

    while (pos_ < bytes_.size()) {
        const char byte = bytes_[pos_++];
        if (state == State::Quoted) {
            if (byte != '"') {
                line_ += byte == '\n' ? 1 : 0;
                field += byte;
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
        } else if (byte == '\n' || byte == '\r') {
            if (!endsLine(byte)) {
                return damaged(CsvDamage::LoneCr, line_);
            }
            record.fields.push_back(std::move(field));
            return record;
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
    return record;
}

void CsvReader::ResumeAfterFirstLine() {
    pos_ = recordStart_;
    line_ = recordLine_;
    SkipLine();
}

}  // namespace woordreeks
