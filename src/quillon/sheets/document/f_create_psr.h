#pragma once

#include <QString>

// Where the file of a print template belongs: in the folder 报表. Empty for a name that would lead elsewhere.
QString templatePath(const QString &reportName);

// Writes the shipped definition that the template's row of dwsyntax is based on into that file, for the user
// to edit. Gives the path; empty when there is no such definition or the file cannot be written.
QString f_create_psr(const QString &reportName);
