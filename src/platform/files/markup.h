#pragma once

#include "platform/files/table.h"

class QXmlStreamReader;

// Tables as XML (an element for each row, and within it one for each field) and as HTML.
namespace files {

QString toXml(const Table &table, const QString &charset);
QString toHtml(const Table &table, bool headings, const QString &charset);

bool isXml(const QString &text);
bool isHtml(const QString &text);
Rows fromXml(const QString &text);

// Moves to the next start tag at any depth; false at the end. Malformed XML throws, and so does a
// document type, which could declare entities.
bool nextElement(QXmlStreamReader &xml);

} // namespace files
