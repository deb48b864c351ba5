#pragma once

#include "platform/core/value.h"

// Amounts and dates in Chinese capital numerals. Definitions may call both in their expressions.

// 105 gives 壹佰零伍元整. Empty for null, for what rounds to zero, and beyond 999,999,999,999.99 (one
// digit fewer when negative).
QString uf_money2string(const Value &ad_number);
// 2020-11-22 gives 贰零贰零壹拾壹-贰拾贰.
std::optional<QString> uf_datetostring(QDate adt_date);
