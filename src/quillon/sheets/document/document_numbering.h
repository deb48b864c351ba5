#pragma once

#include "quillon/sheets/numbering/numbering.h"
#include "quillon/sheets/numbering/numbering_rule.h"

class DataView;

// The numbers of one kind of document, and the codes of the customers, vendors and products that it brings
// in. Whatever is drawn stays reserved until the open transaction ends, and a rollback gives it back.
class DocumentNumbering
{
public:
    // How the codes of one kind of master data are drawn: their rule is read at the first draw after
    // forgetRules().
    struct Codes {
        QString is_tbl;
        QString is_lb_tbl;     // its categories
        QString is_default_lb; // the category whose prefix new codes take; blank: the root
        QString is_col;        // the head column that holds such a code, if any

        std::optional<QString> draw() const;
        std::optional<QString> drawUnused() const; // passes over codes that the table holds already
        // As many at once, with one reading of the rule; the codes are looked for in the column.
        std::optional<QStringList> drawUnused(int count, const QString &column) const;
        // Of codes drawn so, those from `used` on go back to the series.
        [[nodiscard]] bool giveBack(const QStringList &drawn, qsizetype used) const;
        mutable std::optional<numbering::ItemSeries> series = {}; // as read at the first draw

    private:
        bool readSeries() const;
    };

    QString is_max_tbl; // the document table, which names the rule and the series
    Codes customers, vendors, products;

    // The next code drawn reads its rule again. A save calls it as it begins and ends, so that its codes
    // follow the rules as they stand at the save, each rule read once.
    void forgetRules() const;

    enum class Loaded { Ok, NoRule, Failed };
    // Reads the rule of the documents' numbers. After a failed read, sqlca().error() says why.
    Loaded load();

    // The number that a document would get now. It fixes the prefix and date part for the save, but draws
    // nothing.
    QString propose();
    // The same for a code that begins with its category's. Later numbers keep that beginning.
    QString proposeCode(const QString &category, int firstLevelLength);
    // Gives the current head the codes that it lacks and, when it is new, its final number. Refused: one is
    // longer than its column; the transaction has been rolled back and the user told the column's limit.
    // Failed: sqlca().error() says why.
    enum class Completion { Done, Refused, Failed };
    [[nodiscard]] Completion complete(DataView &head, const QString &numberColumn) const;

    // The code of the product in cp_tbl, else a new one if wanted, else empty. "重复" when the new one is in
    // use.
    QString productCode(const QString &name, const QString &size, const QString &unit, bool mayBeNew) const;

private:
    std::optional<QString> drawNumber(const QString &numberColumn) const;
    QString numberColumnOf(const DataView &head, const QString &numberColumn) const;

    NumberingRule m_rule;
    QString is_qzui;
};
