#pragma once

#include "platform/db/transaction.h"

#include <QString>

#include <optional>

struct NumberingRuleLookup;

// A table's row of bmgz_tbl: how its document numbers or codes are formed.
struct NumberingRule {
    static constexpr int usualLength = 4;

    static NumberingRuleLookup lookUp(const QString &table);
    // Nothing when the table has no rule, or it cannot be read.
    static std::optional<NumberingRule> read(const QString &table);

    // --- Documents. Rule 2 dates the prefix by month, 3 by day and 4 by year; 5 numbers by the second.
    QString datedPrefix() const; // trimmed, in capitals, followed by today's date part
    bool isTimestamp() const { return bmgz_en.trimmed() == "5"; }
    QString timestampNumber() const;

    // --- Items. Rule 1 takes the start of the category's code, 2 all of it, and any other nothing.
    QString categoryPrefix(const QString &category, int firstLevelLength) const;

    // --- Categories: the digits that a level (from 1) adds to its parent's code.
    int segmentLength(int level, int fallback) const;

    QString bmgz_en; // the rule code
    QString bmgz_cn; // the segment lengths, as in "2-2-2"
    QString qzui;
    int xh_len = 0;
};

// What bmgz_tbl holds for a table: its rule, none, or why it could not be read.
struct NumberingRuleLookup {
    std::optional<NumberingRule> rule;
    std::optional<DbError> failure;
};
