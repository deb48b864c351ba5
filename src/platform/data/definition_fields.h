#pragma once

#include "platform/data/definition.h"
#include "platform/data/json_fields.h"

// The JSON fields of the parts of a definition. Each reader changes only what the fields give, so that
// defaults can be laid down first.
namespace definition_json {

void readColor(JsonFields &fields, const QString &key, ColorCode &color);
void readColor(JsonFields &fields, const QString &key, PerRow<ColorCode> &color);
void readFont(JsonFields fields, FontSpec &font);
// Leaves the fields that are not about the data unread.
Column readColumn(JsonFields &fields, bool hasUpdateTable);
// A JSON value as a value of the column; `key` is blamed when it is none.
Value columnValue(const QJsonValue &json, const Column &column, const JsonFields &fields, const QString &key);
// Reads all the fields that are left.
void readElement(JsonFields fields, Element &element);
void readPrintSettings(JsonFields fields, PrintSettings &print);

} // namespace definition_json
