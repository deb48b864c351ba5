#pragma once

#include "platform/data/definition.h"

#include <QSizeF>

// A sheet of paper and the way it is turned.
struct Paper {
    struct Standard {
        int size;
        QString name;
        QSizeF millimetres;
    };
    static const QList<Standard> &standards();

    int size = PrintSettings::a4; // the code of a standard size, or PrintSettings::customPaper
    QSizeF custom;                // millimetres, as the sheet is fed
    PrintSettings::Orientation orientation = PrintSettings::Orientation::Portrait;

    // What the settings ask for. The paper of the run gives what they leave open or get wrong.
    static Paper of(const PrintSettings &settings);

    bool isValid() const;
    // Of the page as it is read. Landscape puts the longer side across, so a wide form is never turned.
    QSizeF millimetres() const;
    QSizeF fedMillimetres() const;
};
