// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/AnswerFileFixture.h"

#include "core/AnswerFile.h"
#include "core/CsvRecords.h"
#include "core/TestLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace woordreeks::testing {

std::string FixtureLine(const FixtureSheet& sheet) {
    const WordGrid key = KeyGridOfWords(sheet.keyWords);
    const ScoreSet scores =
        sheet.scores ? *sheet.scores : ComputeScores(FillAnswerGrid(sheet.typed), key);
    return AnswerFileLine(sheet.record, key, sheet.typed, scores);
}

std::string ReadTable::Cell(std::size_t row, std::string_view column) const {
    const auto at = std::find(header.begin(), header.end(), column);
    if (at == header.end()) {
        ADD_FAILURE() << "no column " << column;
        return "";
    }
    if (row >= rows.size()) {
        ADD_FAILURE() << "no row " << row << " of " << rows.size();
        return "";
    }
    return rows[row][static_cast<std::size_t>(at - header.begin())];
}

ReadTable ParseTable(std::string_view bytes) {
    ReadTable table;
    // Every row ends in CR LF, outside the fields' double quotes: the reader
    // takes LF alone too, so the line ends are looked at here.
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '"') {
            quoted = !quoted;
        } else if (bytes[i] == '\n' && !quoted && (i == 0 || bytes[i - 1] != '\r')) {
            ADD_FAILURE() << "a row ends in LF alone, at byte " << i;
        }
    }
    EXPECT_TRUE(bytes.ends_with("\r\n")) << "the last row has no CR LF";
    CsvReader reader(bytes);
    std::optional<CsvRecord> header = reader.Next();
    if (!header || header->problem) {
        ADD_FAILURE() << "no clean header row";
        return table;
    }
    table.header = header->fields;
    while (std::optional<CsvRecord> row = reader.Next()) {
        EXPECT_FALSE(row->problem) << "row at line " << row->firstLine;
        EXPECT_EQ(row->fields.size(), table.header.size()) << "row at line " << row->firstLine;
        table.rows.push_back(row->fields);
    }
    return table;
}

std::size_t LongRow(std::size_t sheet, int line, int box) {
    return sheet * BoxTotal + BoxIndex(line, box);
}

}  // namespace woordreeks::testing
