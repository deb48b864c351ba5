/*
 * Joins extra conditions into a list's SELECT and can retrieve with the result. The text is cut at
 * each top-level UNION, each part to be narrowed is split by conditionPlace() and rebuilt with the
 * condition, and the joined text goes back through setSelect(). The public functions differ only
 * in the limit they drop and the parts they reach; NarrowedSelect makes the change temporary.
 */
#include "quillon/query/where_clause.h"

#include "platform/db/sql_text.h"

using sql::Keyword;

namespace {

// Gives the match that topLevelKeywords() lists first; the order of the wanted keywords has no
// effect.
std::optional<sql::KeywordPosition> firstOf(const QString &select, std::initializer_list<Keyword> wanted)
{
    for (const sql::KeywordPosition &found : sql::topLevelKeywords(select)) {
        if (std::ranges::count(wanted, found.keyword))
            return found;
    }
    return std::nullopt;
}

// Each but the first begins with its UNION, so that joining them gives the text back.
QStringList unionParts(const QString &select)
{
    QStringList parts;
    int start = 0;
    for (const sql::KeywordPosition &found : sql::topLevelKeywords(select)) {
        if (found.keyword == Keyword::Union) {
            parts << select.mid(start, found.start - start);
            start = found.start;
        }
    }
    return parts << select.mid(start);
}

QString withoutLimit(const QString &select)
{
    const auto limit = firstOf(select, {Keyword::Limit});
    return limit ? select.left(limit->start) : select;
}

QString narrowedPart(const QString &part, const QString &condition)
{
    const ConditionPlace at = conditionPlace(part);
    return at.head + (at.hasWhere ? " and (" : " WHERE (") + condition + ')' + at.tail;
}

int narrow(RowStore &list, const QString &select, const QString &condition,
           bool (*goesOn)(const QString &part))
{
    // Returns before setSelect(), so with an empty condition even gf_add_where() leaves the row
    // limit in place.
    if (condition.isEmpty())
        return 1;
    if (select.isEmpty())
        return -1;
    QStringList parts = unionParts(select);
    // The first part that goesOn() turns down ends the loop; it and those behind it are joined
    // unchanged.
    for (auto part = parts.begin(); part != parts.end() && goesOn(*part); ++part) {
        *part = narrowedPart(*part, condition);
        // A narrowed part without a tail ends in a bracket, which would otherwise touch the next
        // UNION.
        if (part + 1 != parts.end() && !part->back().isSpace())
            *part += ' ';
    }
    return list.setSelect(parts.join(QString())) ? 1 : -1;
}

bool always(const QString &)
{
    return true;
}

bool isGroupedWithWhere(const QString &part)
{
    return firstOf(part, {Keyword::Where}) && firstOf(part, {Keyword::GroupBy});
}

} // namespace

ConditionPlace conditionPlace(const QString &select)
{
    const auto behind =
        firstOf(select, {Keyword::GroupBy, Keyword::Having, Keyword::OrderBy, Keyword::Limit});
    const QString head = behind ? select.left(behind->start) : select;
    const QString tail = behind ? ' ' + select.mid(behind->start) : QString();

    const auto where = firstOf(head, {Keyword::Where});
    if (!where)
        return {head, false, tail};
    // AND binds tighter than OR, so an old OR needs brackets: WHERE x=1 OR y=2 narrowed by z=3
    // becomes WHERE (x=1 OR y=2) and (z=3).
    QString old = head.mid(where->end);
    if (firstOf(old, {Keyword::Or}))
        old = " (" + old.trimmed() + ')';
    return {head.left(where->start) + "WHERE" + old, true, tail};
}

int gf_add_where(RowStore &ad_dw, const QString &as_where)
{
    return narrow(ad_dw, withoutLimit(ad_dw.select()), as_where, always);
}

int gf_add_where_dwchild(RowStore &ad_dw, const QString &as_where)
{
    return narrow(ad_dw, ad_dw.select(), as_where, always);
}

int gf_insert_where(RowStore &ad_dw, const QString &as_where)
{
    return narrow(ad_dw, ad_dw.select(), as_where, isGroupedWithWhere);
}

// Members are initialised in the order of their declaration, so m_original is read before narrow()
// changes the list.
NarrowedSelect::NarrowedSelect(RowStore &list, const QString &condition, Narrowing narrow)
    : m_list(list), m_original(list.select()), m_applied(narrow(list, condition) == 1)
{}

NarrowedSelect::~NarrowedSelect()
{
    m_list.setSelect(m_original);
}

Retrieved retrieveWhere(RowStore &list, const QString &condition, const ValueList &arguments,
                        NarrowedSelect::Narrowing narrow)
{
    // Has to live until retrieve() has returned; its destructor then restores the SELECT, also
    // after a refusal.
    const NarrowedSelect narrowed(list, condition, narrow);
    return narrowed.applied() ? list.retrieve(arguments) : Retrieved::failure();
}
