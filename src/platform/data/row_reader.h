#pragma once

#include "platform/data/definition.h"
#include "platform/data/row_set.h"
#include "platform/db/transaction.h"

// Runs a definition's SELECT. The result's columns are matched by position and converted to the declared
// types.
std::optional<RowSet> readRows(Transaction &db, const Definition &definition, const ValueList &arguments,
                               DbError &error);

// The rows that are part of the definition itself.
RowSet storedRows(const Definition &definition);
