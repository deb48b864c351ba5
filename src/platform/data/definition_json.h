#pragma once

#include "platform/data/definition.h"

#include <QJsonObject>

// The JSON form of a definition (docs/definitions.md). Mistakes are thrown as JsonFields::Mistake.
namespace definition_json {

// Where the compiled-in definition of this name is; empty when there is none.
QString resourcePath(const QString &name);
// The document, laid over the one that it is "like".
QJsonObject parse(const QByteArray &json);
Definition read(const QJsonObject &document);

} // namespace definition_json
