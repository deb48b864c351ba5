/*
 * Turns JSON into a definition and a column into one string, so that a test can compare many rows
 * in a single expectation.
 */
#pragma once

#include "platform/data/row_store.h"

#include <gtest/gtest.h>

inline Definition definitionFrom(const QByteArray &json)
{
    QString error;
    const std::optional<Definition> definition = Definition::fromJson(json, "test", &error);
    EXPECT_TRUE(definition) << error.toStdString();
    return definition.value_or(Definition());
}

// One column of every row, as "a b c".
inline QString columnText(const RowStore &store, const ColumnRef &column, Buffer buffer = Buffer::Primary)
{
    // Rows count from 1, so rowCount itself is the last one.
    QStringList texts;
    for (int row = 1; row <= store.rowCount(buffer); ++row)
        texts << store.item(row, column, buffer).toText();
    return texts.join(' ');
}
