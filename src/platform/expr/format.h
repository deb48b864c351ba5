#pragma once

#include "platform/core/value.h"

// A value as text under a display format: "[general]" or "", a number mask ("#,##0.00", "#%", "00") or a
// date and time mask ("yyyy-mm-dd hh:mm", "YYYY年M月D日"). Null gives "".
QString formatValue(const Value &value, const QString &format);
