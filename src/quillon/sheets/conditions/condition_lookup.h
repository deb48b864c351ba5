#pragma once

#include "quillon/sheets/lookup/lookup_list.h"

// The lookups of a grid of text conditions. Each row says what it offers: auxiliary values, or a list and a
// picker window of its own. The list is read once for each visit to a cell; typing only filters it.
class ConditionLookup : public LookupList
{
public:
    // It takes the grid's keys, except Enter, for which the grid's window has its own ideas.
    explicit ConditionLookup(DataView *grid);

    // Binds the list of the current condition, hidden, and shows its buttons.
    void prepare();
    // Filters the list by the text typed last. A single row that equals it is taken as by Enter.
    void narrow();

    // A window replaces these to go through its own events, which end in prepare() and narrow().
    Event<void()> onCellEntered{this, &ConditionLookup::prepare};
    Event<void()> onTyped{this, &ConditionLookup::narrow};

    qint64 bill_xh = 0; // the document kind that auxiliary values are asked for

private:
    QString field(const char *name) const; // of the current condition
    bool hasFlag(const char *name) const { return field(name) == "1"; }
    void typed(const QString &column, const QString &text) override;
    void pick();
    QString keyColumnOfList() const;         // empty when its records have none
    QString identifyingColumnOfList() const; // of what tells records of one name apart; empty when none does

    QString is_data;
    QString is_filter;
    bool ib_found = false;
    bool m_unread = false;
};
