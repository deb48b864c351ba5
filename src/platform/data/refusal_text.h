#pragma once

#include "platform/data/definition.h"
#include "platform/db/transaction.h"

// Why the server has refused a row of this definition, in the user's words and by the column's heading.
// An error that no entry of the user's can have caused keeps the server's text.
QString refusalText(const DbError &error, const Definition &definition);
