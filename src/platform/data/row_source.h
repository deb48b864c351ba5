/*
 * Presents a store to the expression engine through the ExpressionSource interface, with rows
 * counted from 1 and fields named by integer handles. The scope, fixed at construction, decides
 * which list of rows these numbers refer to. Const methods fill the mutable caches, so even
 * reading must not happen from two threads at once.
 */
#pragma once

#include "platform/data/row_set.h"
#include "platform/expr/expression.h"

#include <QStringDecoder>

#include <map>

struct StoreState;

// A store as its expressions see it: columns, computed fields, retrieval arguments, groups and pages.
class RowSource final : public ExpressionSource
{
public:
    // Filters and sorts run over the filtered rows as well.
    enum class Scope { Shown, Live };

    // Keeps only a reference, so the store's state must outlive the source.
    RowSource(StoreState &store, Scope scope) : m_store(store), m_scope(scope) {}

    const SlotList &rows() const;
    // Null for a handle that is no column.
    const CellColumn *cells(int handle) const;
    bool isTextColumn(int handle) const;
    const Expression *compiled(const QString &text) const;
    void setPageStarts(std::vector<int> firstRows, int across = 1);
    // While this is above 0, page() and page spans ignore the row; 0 goes back to the row's own
    // page.
    void setCurrentPage(int page) { m_currentPage = page; }

    std::optional<int> findField(const QString &name) const override;
    Value field(int handle, int row) const override;
    // The view points into m_text and holds until the next call.
    std::optional<QStringView> textField(int handle, int row) const override;
    Value displayValue(int handle, int row) const override;
    Value objectProperty(const QString &object, const QString &property) const override;
    int rowCount() const override { return int(rows().size()); }
    int currentRow() const override;
    int page(int row) const override;
    int pageCount() const override;
    RowSpan span(Range range, int group, int row) const override;
    quint64 revision() const override;

private:
    bool hasRow(int row) const { return row >= 1 && row <= rowCount(); }
    Value computed(int handle, int row) const;
    const std::vector<int> &groupStarts(int group) const;
    RowSpan spanAt(const std::vector<int> &starts, int number) const;

    StoreState &m_store;
    const Scope m_scope;
    std::vector<int> m_pageStarts;
    // Must be at least 1, as span() divides by it.
    int m_pagesAcross = 1;
    int m_currentPage = 0;
    quint64 m_pageRevision = 0;

    // An empty optional marks a text that did not compile.
    mutable std::map<QString, std::optional<Expression>> m_compiled;
    mutable quint64 m_compiledRevision = 0;
    mutable std::map<int, std::vector<int>> m_groupStarts;
    mutable quint64 m_groupRevision = 0;
    mutable QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    mutable std::vector<QChar> m_text; // behind textField()
};
