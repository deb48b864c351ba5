/*
 * Lays out a query form from a target list and narrows that list by what is typed. wf_setquery
 * picks the mode and has to be followed by wf_ini, which builds the layout and remembers target
 * and SELECT. In query mode the headings give the slots and wf_query adds conditions to the
 * SELECT; otherwise the retrieval arguments give them and wf_query_retrieve passes their values.
 * Button and Enter both go through runQuery. The lists is_name, is_col and is_default run in
 * parallel, index 0 for slot 1, and il_date decides which form column a slot uses.
 */
#include "quillon/query/pub_uo_query.h"

#include "context/context.h"
#include "platform/core/clock.h"
#include "platform/db/sql_text.h"
#include "platform/ui/calendar_popup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/tip_window.h"
#include "quillon/query/panel_periods.h"
#include "quillon/query/where_clause.h"
#include "quillon/util/string_functions.h"

#include <QEvent>

namespace {

// The form has value1 to value13, and a layout uses at most 12 of them. The spare one is value1
// beside a date range and value13 without one, as valueColumn and finishLayout work it out.
constexpr int slotCount = 12;
constexpr int formSlots = 13;
constexpr int panelWidth = 3529;
constexpr int panelHeight = 324;
// Both defaults also serve as marks: wf_query passes over a slot whose default equals one of them,
// since such a slot narrows the date range and has no condition of its own.
const QString beginTimeDefault = "00:01";
const QString endTimeDefault = "23:59";
const QString timeMask = "##:##";

QString slotName(int number)
{
    return "value" + QString::number(number);
}

// A rule of a slot's tags: its token, its code's reason and what is said of a text that is no number.
struct Rule {
    // Looked for anywhere in the upper-cased tag, so a tag may bring several rules: "<>0" holds
    // both "<>" and ">0". They are tried in table order, and the first that fails gives the
    // reason.
    QString token;
    QString reason;
    QString notANumber;
    bool (*passes)(const Decimal &);
};

const Decimal one(1);

const QList<Rule> &numberRules()
{
    static const QList<Rule> rules = {
        {">0", "必须为正数", "] 项必须为正数", [](const Decimal &v) { return v > Decimal(); }},
        {"<0", "必须为负数", "] 项必须为负数", [](const Decimal &v) { return v < Decimal(); }},
        {">=", "不能为负数", "] 项必须为非负数", [](const Decimal &v) { return v >= Decimal(); }},
        {"<=", "不能为正数", "] 项必须为非正数", [](const Decimal &v) { return v <= Decimal(); }},
        {"<>", "必须大于0小于1", "] 项不等于零", [](const Decimal &v) { return v > Decimal() && v < one; }},
        {"%", "必须大于等于0小于等于1", "] 项必须大于等于零小于等于1",
         [](const Decimal &v) { return v >= Decimal() && v <= one; }},
    };
    return rules;
}

enum class Kind { Text, Number, Date, None };

// None keeps time columns out of the checks in of_checkdwvalid, and a type not listed here is
// treated as a number.
Kind kindOf(ColumnType type)
{
    switch (type) {
    case ColumnType::Char:
        return Kind::Text;
    case ColumnType::Date:
    case ColumnType::DateTime:
        return Kind::Date;
    case ColumnType::Time:
        return Kind::None;
    default:
        return Kind::Number;
    }
}

// These names steer wf_seteditstyle, where "edit" and "editmask" leave the slot with the style the
// form gives it.
QString styleName(const EditStyle &edit)
{
    switch (edit.kind) {
    case EditStyle::Kind::Mask:
        return "editmask";
    case EditStyle::Kind::CheckBox:
        return "checkbox";
    case EditStyle::Kind::RadioButtons:
        return "radiobuttons";
    case EditStyle::Kind::CodeList:
        return "ddlb";
    case EditStyle::Kind::DropDown:
        return "dddw";
    default:
        return "edit";
    }
}

// Upper case lets the check find "NN" however the tag was written; a missing object gives an empty
// tag and so no rule.
QString tagOf(const DataView &target, const QString &object)
{
    const Element *found = target.object(object);
    return found ? found->tag.toUpper() : QString();
}

QString typeOf(const DataView &target, const QString &column)
{
    const Column *found = target.column(column);
    return found ? found->typeName() : QString();
}

// A default that stands for a part of today's date.
std::optional<QString> dateKeyword(const QString &keyword, QDate today)
{
    if (keyword == "cyear")
        return today.toString("yyyy");
    if (keyword == "cmonth")
        return today.toString("MM");
    // The month alone: in January this gives "12", and the year that goes with it is asked for by
    // "lyear".
    if (keyword == "lmonth")
        return today.addMonths(-1).toString("MM");
    if (keyword == "lyear")
        return QString::number(today.year() - 1);
    return std::nullopt;
}

// How a typed value is compared in SQL, by the kind of the column; nothing when it is not of that kind.
std::optional<QString> equality(const QString &column, const QString &kind, const QString &typed)
{
    // Four letters are enough to sort "decimal(2)" as "deci" and "char(10)" as "char", which falls
    // through to the text comparison below. "date" takes in "datetime" too, so that branch looks
    // at the whole kind again.
    const QString type = kind.left(4);
    if (type == "numb" || type == "int" || type == "deci" || type == "long" || type == "ulon" ||
        type == "real") {
        const std::optional<Decimal> number = Decimal::parse(typed);
        return number ? std::optional(column + " = " + number->toString()) : std::nullopt;
    }
    if (type == "time") {
        const auto time = Value(typed.trimmed()).convertedTo(Value::Type::Time);
        return time ? std::optional(column + " = " + sql::literal(*time)) : std::nullopt;
    }
    if (type == "date") {
        const auto moment = Value(typed.trimmed()).convertedTo(Value::Type::DateTime);
        const auto day = Value(typed.trimmed()).convertedTo(Value::Type::Date);
        // A time other than midnight is compared exactly. Midnight counts as a day typed without a
        // time and goes on to the whole-day range.
        if (kind == "datetime" && moment && moment->toDateTime().time() != QTime(0, 0))
            return column + " = " + sql::literal(*moment);
        if (!day)
            return std::nullopt;
        if (kind != "datetime")
            return column + " = " + sql::literal(*day);
        // A typed day has to find every time in it: the 5th becomes from 00:00 on the 5th to
        // before 00:00 on the 6th. The open end takes in the last second with its fractions.
        const QDate first = day->toDate();
        return column + " >= " + sql::literal(QDateTime(first, QTime(0, 0))) + " and " + column + " < " +
               sql::literal(QDateTime(first.addDays(1), QTime(0, 0)));
    }
    // These columns are matched by their beginning, so "01" finds "0102" as well.
    if (column.contains("clsno"))
        return column + " like " + sql::literal(typed + '%');
    return column + " = " + sql::literal(typed);
}

// Undoes what a label carries for display: setUpSlots adds a colon to the captions, and text after
// a tab is not part of the name. "单价:" gives "单价", and one colon at most is removed.
QString withoutColon(QString label)
{
    label = label.section('\t', 0, 0);
    if (label.endsWith(':') || label.endsWith(u'：'))
        label.chop(1);
    return label;
}

} // namespace

pub_uo_query::pub_uo_query(QWidget *parent) : DataView(parent)
{
    startLayout();
    setBordered(false);
    units::resize(this, panelWidth, panelHeight);
    // Without tracking, mouse moves would arrive only while a button is held, and mouseMoved could
    // show no tips on a plain move.
    setMouseTracking(true);
}

// Each layout starts from the form as designed, so that nothing an earlier one hid or filled stays.
void pub_uo_query::startLayout()
{
    setDefinition("d_analyse_query");
    setTransaction(&sqlca());
    // Display and data are the same code, so what a user picks in datefw reaches wf_setdate as the
    // key that panel_periods::period looks up.
    for (const QString &code : panel_periods::codes())
        modify("datefw").edit.codes.append({code, code});
    // is_datename is not part of this reset: it outlives the layout, and dateCaption falls back on
    // it when the target has no heading for the date.
    il_argumentcount = 0;
    il_date = 0;
    il_btime = 0;
    il_etime = 0;
    is_name.clear();
    is_col.clear();
    is_default.clear();
    is_date.clear();
    is_oldcol.clear();
    is_colname.clear();
    il_row = 0;
}

void pub_uo_query::wf_ini(DataView &adw_dw)
{
    if (f_str_isnull(adw_dw.definitionName()) && !adw_dw.hasDefinition()) {
        dialogs::message("提示", "没有定义查询列表窗口");
        return;
    }
    adw_dw.setTransaction(&sqlca());
    // A target without a SELECT leaves the panel on the one it had.
    if (f_str_isnull(adw_dw.select()))
        return;
    // The starting point for wf_query, which adds its conditions to this text each time, so they
    // don't pile up. Calling wf_ini after a query takes the narrowed SELECT as the new start.
    is_sql = adw_dw.select();
    if (ib_query)
        wf_dwset(adw_dw);
    else
        wf_dwset_retrieve(adw_dw);
    idw_dw = &adw_dw;
}

void pub_uo_query::wf_setquery(bool ab_query, const QString &as_querydate)
{
    ib_query = ab_query;
    is_querydate = as_querydate;
}

// From the headings: one whose link is "arg" offers its column as a slot, with its link target as the
// default; one whose link names a date column gives the date range. A column's own link, if it has one,
// names what its condition filters on.
void pub_uo_query::wf_dwset(const DataView &adw_dw)
{
    startLayout();
    QStringList columns;
    QStringList dateColumns;
    for (const Element &heading : adw_dw.definition().elements) {
        if (heading.kind != Element::Kind::Text)
            continue;
        const QString link = heading.link.toLower();
        if (link.contains("date") || link.contains("operday")) {
            const Element *dateColumn = adw_dw.object(link);
            const QString own = dateColumn ? dateColumn->link.toLower() : QString();
            is_date << (f_str_isnull(own) ? link : own);
            dateColumns << link;
        } else if (link == "arg") {
            // A heading is named after its column with "_t" behind, so "custno_t" gives "custno".
            // The min keeps a name shorter than two characters from being cut by more than it has.
            const QString column =
                heading.name.chopped(std::min<qsizetype>(2, heading.name.size())).toLower();
            const Element *own = adw_dw.object(column);
            const QString filter = own ? own->link.toLower() : QString();
            is_name << heading.text;
            is_col << (f_str_isnull(filter) || filter.size() == 1 ? column : filter);
            is_default << heading.linkTarget;
            columns << column;
        }
    }
    il_argumentcount = int(is_col.size());
    il_date = int(is_date.size());
    m_dateLabelColumn = dateColumns.value(0);
    const int entries = il_argumentcount + il_date;
    if (entries <= 0) {
        // With nothing to ask, the panel folds to no height and gets no row, as finishLayout isn't
        // reached.
        units::setHeight(this, 0);
        return;
    }
    setUpSlots(adw_dw, columns, true);
    if (il_date == 1)
        is_datename = dateCaption(adw_dw);
    finishLayout(entries, entries, il_date == 1);
}

// From the retrieval arguments: those whose names hold "date" share the date range, and every other one
// gets the slot of the column of its name.
void pub_uo_query::wf_dwset_retrieve(const DataView &adw_dw)
{
    startLayout();
    for (const QString &argument : adw_dw.definition().arguments) {
        const QString name = argument.trimmed().toLower();
        if (name.contains("date")) {
            is_date << name;
            continue;
        }
        const Element *heading = adw_dw.object(name + "_t");
        const Column *column = adw_dw.column(name);
        is_col << name;
        is_name << (heading ? heading->text : name);
        // The "?" tells setUpSlots that there is no default to put in the column.
        is_default << (column && !column->initial.isNull() ? column->initial.toText() : "?");
    }
    il_argumentcount = int(is_col.size());
    il_date = int(is_date.size());
    // The last date argument names the column after its last underscore: "end_billdate" leads to
    // "billdate" and its heading "billdate_t".
    m_dateLabelColumn = il_date > 0 ? is_date.last().section('_', -1) : QString();
    if (il_argumentcount + il_date <= 0) {
        units::setHeight(this, 0);
        return;
    }
    setUpSlots(adw_dw, is_col, false);
    if (il_date > 0) {
        is_datename = dateCaption(adw_dw);
        // Kept on the label for wf_query_retrieve, which passes the ends as text for "char" and as
        // date and time for "date".
        modify("date_t").link = typeOf(adw_dw, m_dateLabelColumn).left(4);
    }
    // Two date arguments are the two ends of one range and count as one entry: 4 slots with 2
    // dates give 5.
    const int bvis = il_date == 2 ? il_argumentcount + 1 : il_argumentcount + il_date;
    finishLayout(il_argumentcount + (il_date > 0 ? 1 : 0), bvis, il_date > 0);
}

QString pub_uo_query::dateCaption(const DataView &target) const
{
    const Element *heading = target.object(m_dateLabelColumn + "_t");
    if (!heading)
        return is_datename;
    return ib_query ? heading->text.toLower() : heading->text;
}

QString pub_uo_query::valueColumn(int slot) const
{
    // With dates, slot 1 is value2 and slot 12 is value13; without them, slot 1 is value1. il_date
    // must therefore be set before this is called for a new layout.
    return slotName(il_date > 0 ? slot + 1 : slot);
}

void pub_uo_query::setUpSlots(const DataView &target, const QStringList &targetColumns, bool withTimes)
{
    const QDate today = wallclock::today();
    // Runs over the 12 slots and not just those in use, because the rest have to be hidden.
    // Arguments after the twelfth get no slot.
    for (int i = 1; i <= slotCount; ++i) {
        const QString slot = valueColumn(i);
        Element &label = modify(slot + "_t");
        if (i > il_argumentcount) {
            label.visible = false;
            modify(slot).visible = false;
            continue;
        }
        const QString &column = targetColumns[i - 1];
        label.text = is_name[i - 1] + ':';
        // Tags and type travel with the slot: the label's tag tells whether a value is required,
        // the slot's tag which number rules hold, and the label's link tells wf_query how to
        // compare.
        label.tag = tagOf(target, column + "_t");
        label.link = typeOf(target, column).toUpper();
        modify(slot).tag = tagOf(target, column);
        const Element *targetElement = target.object(column);
        QString style = targetElement ? styleName(targetElement->edit) : QString();

        // A reference, so a keyword is replaced in is_default itself; wf_query later knows the
        // time slots by the replaced text.
        QString &initial = is_default[i - 1];
        const QString keyword = initial.toLower();
        if (const std::optional<QString> part = dateKeyword(keyword, today)) {
            initial = *part;
        } else if (withTimes && (keyword == "btime" || keyword == "etime")) {
            initial = keyword == "btime" ? beginTimeDefault : endTimeDefault;
            (keyword == "btime" ? il_btime : il_etime) = i;
            Element &edit = modify(slot);
            edit.edit.kind = EditStyle::Kind::Mask;
            edit.edit.mask = timeMask;
            // An empty style makes wf_seteditstyle leave the time mask just set.
            style.clear();
        }
        // Column numbers start at 1, the list at index 0. This has to happen before finishLayout
        // inserts the row, since a new row takes its values from the initials.
        if (!initial.contains('?'))
            modifyDefinition().columns[columnNumber(slot) - 1].initial = initial;
        wf_seteditstyle(style, column, slot, target);
    }
}

// A slot offers the values of its target column: the rows of its drop-down list, or the entries of its
// code table, radio buttons or check box.
void pub_uo_query::wf_seteditstyle(const QString &as_style, const QString &as_col, const QString &as_valuecol,
                                   const DataView &adw_dw)
{
    const Element *source = adw_dw.object(as_col);
    if (!source)
        return;
    EditStyle &slot = modify(as_valuecol).edit;
    if (as_style == "dddw") {
        slot.kind = EditStyle::Kind::DropDown;
        slot.list = source->edit.list;
        slot.dataColumn = source->edit.dataColumn;
        slot.displayColumn = source->edit.displayColumn;
        slot.allowEdit = true;
        // The slot's list isn't read on its own; its rows are copied from the target's list, which
        // is retrieved afresh below.
        slot.autoRetrieve = false;
        RowStore *targetList = adw_dw.dropDownList(as_col);
        RowStore *slotList = dropDownList(as_valuecol);
        if (!targetList || !slotList)
            return;
        targetList->setTransaction(&sqlca());
        targetList->retrieve();
        targetList->copyRows(1, targetList->rowCount(), *slotList, 1);
        return;
    }
    if (as_style != "ddlb" && as_style != "checkbox" && as_style != "radiobuttons")
        return;
    slot = EditStyle{.kind = EditStyle::Kind::DropDown,
                     .allowEdit = true,
                     .list = "d_search_set_value",
                     .displayColumn = "text",
                     .dataColumn = "data",
                     .autoRetrieve = false};
    QList<EditStyle::Code> entries = source->edit.codes;
    // A check box has two states, offered as 是 and 否 with the stored on and off values as data:
    // with "1" and "0", picking 是 filters for "1".
    if (as_style == "checkbox")
        entries = {{"是", source->edit.on}, {"否", source->edit.off}};
    RowStore *values = dropDownList(as_valuecol);
    for (const EditStyle::Code &entry : entries) {
        const int row = values->insertRow();
        values->setItem(row, "text", entry.display);
        values->setItem(row, "data", entry.data);
    }
}

void pub_uo_query::finishLayout(int shownEntries, int bvis, bool withDateRange)
{
    const QString unused = slotName(il_date > 0 ? 1 : formSlots);
    modify(unused + "_t").visible = false;
    modify(unused).visible = false;
    const int row = insertRow();
    setItem(row, "bvis", bvis);
    if (withDateRange) {
        modify("date_t").text = is_datename + ':';
        wf_setdate();
    } else {
        for (const char *part : {"begindate", "enddate", "date_t", "enddate_t", "datefw"})
            modify(part).visible = false;
    }
    // Three slots to a line, and a line for each three that are begun.
    const int height = 140 + 96 * ((shownEntries + 2) / 3);
    // Five entries take two lines, so height is 140 + 192 = 332, the panel 232 and the detail 212.
    units::setHeight(this, height - 100);
    modifyDefinition().detailHeight = height - 120;
}

void pub_uo_query::wf_setdate(const QString &as_type)
{
    const QDate unset(1900, 1, 1);
    const std::optional<DateSpan> span = panel_periods::period(as_type, wallclock::today());
    // A code without a period puts both ends on the unset day. That is still a valid date, so
    // wf_query filters by it; code "0" also brings the message.
    if (!span && as_type == "0")
        dialogs::message("", "请选择有效的时间（段），或自定义日期，否则将没有满足条件的记录！");
    setItem(1, "begindate", span ? span->first : unset);
    setItem(1, "enddate", span ? span->last : unset);
}

void pub_uo_query::wf_setdate()
{
    setItem(1, "datefw", is_querydate);
    wf_setdate(is_querydate);
}

// Gives 1 when the visible columns pass, 0 without rows or columns, and -1 at the first failure,
// with the cursor put on that cell. The queries stop at a negative answer alone.
int pub_uo_query::of_checkdwvalid(bool v_msg)
{
    const int rows = rowCount();
    if (rows < 1) {
        if (v_msg)
            dialogs::message("提示", "没有任何数据！");
        return 0;
    }
    const int columns = columnCount();
    if (columns < 1) {
        if (v_msg)
            dialogs::message("提示", "没有任何项目！");
        return 0;
    }
    for (int i = 1; i <= columns; ++i) {
        const Column &column = *this->column(i);
        const Element *shown = object(column.name);
        if (!shown || !shown->visible.value)
            continue;
        const Element *labelObject = object(column.name + "_t");
        const QString label = labelObject ? withoutColon(labelObject->text) : QString();
        const bool required = labelObject && labelObject->tag.toUpper().contains("NN");
        const QString tag = shown->tag.toUpper();
        const Kind kind = kindOf(column.type);

        for (int j = 1; j <= rows; ++j) {
            const Value value = item(j, i);
            QString reason;
            // An empty number is fine unless the label's tag holds "NN".
            if (kind == Kind::None || (kind == Kind::Number && value.isNull() && !required))
                continue;
            if (required && (kind == Kind::Text ? f_str_isnull(value) : value.isNull()))
                reason = "不能为空";
            for (const Rule &rule : numberRules()) {
                if (!reason.isEmpty() || kind == Kind::Date || !tag.contains(rule.token))
                    continue;
                const std::optional<Decimal> number =
                    kind == Kind::Text ? Decimal::parse(value.toText()) : std::optional(value.toDecimal());
                if (!number || value.isNull()) {
                    dialogs::message("错误", " [" + label + rule.notANumber, dialogs::Icon::Stop);
                    setFocus();
                    setCurrentRow(j);
                    setCurrentColumn(i);
                    return -1;
                }
                if (!rule.passes(*number))
                    reason = rule.reason;
            }
            if (reason.isEmpty())
                continue;
            if (v_msg) {
                const QString where = rows == 1 ? " [" + label + "] 项"
                                                : "第[" + QString::number(j) + "]行数据 [" + label + "] 项";
                dialogs::message("错误", where + reason + ",请重新输入!", dialogs::Icon::Stop);
            }
            setFocus();
            setCurrentRow(j);
            setCurrentColumn(i);
            return -1;
        }
    }
    return 1;
}

void pub_uo_query::wf_query(DataView &adw_dw)
{
    acceptText();
    const int row = currentRow();
    if (row <= 0 || of_checkdwvalid(true) < 0)
        return;

    QStringList conditions;
    QString caption;
    const auto refuse = [&](int slot, const QString &what) {
        dialogs::message("错误", " [" + is_name.value(slot - 1) + "] 项" + what + ",请重新输入!",
                         dialogs::Icon::Stop);
        setFocus();
        setCurrentColumn(valueColumn(slot));
    };
    if (il_date == 1) {
        QDate first = item(row, "begindate").toDate();
        QDate last = item(row, "enddate").toDate();
        QTime from(0, 0);
        QTime to(23, 59, 59);
        if (il_btime > 0) {
            const auto typed = [&](int slot) {
                return QTime::fromString(text(row, valueColumn(slot)).remove(':').trimmed(), "hhmm");
            };
            from = typed(il_btime);
            // The typed minute counts to its end: 23:59 becomes 23:59:59. An invalid time stays
            // invalid through addSecs, so the test below still catches it.
            to = il_etime > 0 ? typed(il_etime).addSecs(59) : to;
            if (!from.isValid() || !to.isValid()) {
                refuse(from.isValid() ? il_etime : il_btime, "不是有效的时间");
                return;
            }
        }
        if (first.isValid())
            conditions << is_date[0] + " >= " + sql::literal(QDateTime(first, from));
        if (last.isValid())
            conditions << is_date[0] + " <= " + sql::literal(QDateTime(last, to));
        caption = "查询条件：" + is_datename + "在" + first.toString("yyyy-MM-dd") + "和" +
                  last.toString("yyyy-MM-dd") + "之间";
    }
    for (int i = 1; i <= std::min(il_argumentcount, slotCount); ++i) {
        if (is_default[i - 1] == beginTimeDefault || is_default[i - 1] == endTimeDefault)
            continue;
        const QString column = valueColumn(i);
        const QString typed = text(row, column);
        if (f_str_isnull(typed))
            continue;
        const Element *label = object(column + "_t");
        // Nothing means that the text doesn't fit the column's type; refuse then names the slot
        // and moves to it, and the list's SELECT is still untouched.
        const std::optional<QString> condition =
            equality(is_col[i - 1], label ? label->link.toLower() : QString(), typed);
        if (!condition) {
            refuse(i, "不是有效的值");
            return;
        }
        conditions << *condition;
        caption += "，" + is_name[i - 1] + "=" + typed;
    }

    adw_dw.setFocus();
    const WaitPointer wait;
    // Two texts with two roles: is_sql is the SELECT that wf_ini took and the new one starts from,
    // before is the one now in use, put back when a step fails.
    const QString before = adw_dw.select();
    adw_dw.setSelect(is_sql);
    if (gf_add_where(adw_dw, conditions.join(" and ")) != 1) {
        adw_dw.setSelect(before);
        dialogs::message("错误", "查询条件不能加入列表的查询语句！", dialogs::Icon::Stop);
        return;
    }
    // Tried out first: the list keeps its SELECT, and its rows, when the server refuses the new one.
    if (!sqlca().describe(sql::toPositional(adw_dw.select()).text)) {
        adw_dw.setSelect(before);
        dialogs::message("错误", "查询失败\n" + sqlca().error().text, dialogs::Icon::Stop);
        return;
    }
    // Set before the event, so that a handler finds the new caption. The list isn't retrieved
    // here; that is left to the parent's ue_find.
    is_where = caption;
    events::trigger(parentWidget(), "ue_find");
}

void pub_uo_query::wf_query_retrieve(DataView &adw_dw)
{
    acceptText();
    is_where.clear();
    const int row = currentRow();
    adw_dw.setFocus();
    if (of_checkdwvalid(true) < 0)
        return;
    const WaitPointer wait;

    // Arguments go by position: il_date places for the dates first, empty until filled, then one
    // value per slot. The target has to declare its arguments in that order.
    ValueList arguments(il_date);
    if (il_date == 2) {
        const QDate first = item(row, "begindate").toDate();
        const QDate last = item(row, "enddate").toDate();
        const Element *range = object("date_t");
        const QString type = range ? range->link.left(4).toLower() : QString();
        // Either end left empty is passed as no value, whatever the type of the range.
        const auto passed = [](QDate date, const Value &value) { return date.isValid() ? value : Value(); };
        if (type == "char") {
            arguments = {passed(first, first.toString("yyyy-MM-dd")),
                         passed(last, last.toString("yyyy-MM-dd"))};
        } else if (type == "date") {
            arguments = {passed(first, QDateTime(first, QTime(0, 0))),
                         passed(last, QDateTime(last, QTime(23, 59, 59)))};
        }
        is_where = "查询条件：" + is_datename + "在" + first.toString("yyyy-MM-dd") + "和" +
                   last.toString("yyyy-MM-dd") + "之间";
    }
    // A range without one of its ends would be told with a gap in it: such a condition has no caption.
    const bool captioned = il_date != 2 || (item(row, "begindate").toDate().isValid() &&
                                            item(row, "enddate").toDate().isValid());
    for (int k = 1; k <= il_argumentcount; ++k) {
        QString typed = k <= slotCount ? text(1, valueColumn(k)) : QString();
        // An empty slot still has to fill its place, or the later values would move up by one. "%"
        // does so and stays out of the caption.
        if (f_str_isnull(typed))
            typed = "%";
        arguments << typed;
        if (typed != "%")
            is_where += "，" + is_name[k - 1] + "=" + typed;
    }
    if (!captioned)
        is_where.clear();
    if (!arguments.isEmpty() && adw_dw.retrieve(arguments).failed())
        dialogs::message("提示", "从数据库中读取数据失败(Retrieve)！");
}

void pub_uo_query::wf_reset()
{
    const int row = currentRow();
    for (int n = 1; n <= formSlots; ++n) {
        const Element *slot = object(slotName(n));
        if (slot && !slot->protect.value)
            setItem(row, slotName(n), Value());
    }
    if (il_date < 1)
        return;
    if (idw_dw)
        is_datename = dateCaption(*idw_dw);
    modify("date_t").text = is_datename + ':';
    // The range goes to the whole current month, whichever period the layout started with.
    const DateSpan month = monthOf(wallclock::today());
    setItem(row, "begindate", month.first);
    setItem(row, "enddate", month.last);
}

QRect pub_uo_query::wf_position(const QString &column, int row) const
{
    return cellRect(row, column);
}

void pub_uo_query::runQuery()
{
    if (!idw_dw)
        return;
    if (ib_query)
        wf_query(*idw_dw);
    else
        wf_query_retrieve(*idw_dw);
}

bool pub_uo_query::isDateColumn(const QString &column) const
{
    const Column *found = this->column(column);
    return found && kindOf(found->type) == Kind::Date;
}

bool pub_uo_query::key(const KeyPress &press)
{
    const bool dropsDown = (press.key == Qt::Key_F4 && press.modifiers == Qt::NoModifier) ||
                           (press.key == Qt::Key_Down && press.modifiers == Qt::AltModifier);
    // Without a date column under the cursor dropCalendar gives false, so the key is reported as
    // not used.
    return dropsDown && dropCalendar(currentColumn());
}

void pub_uo_query::doubleClicked(const Hit &hit)
{
    if (hit.row == 1 && hit.object == currentColumn())
        dropCalendar(hit.object);
}

bool pub_uo_query::dropCalendar(const QString &column)
{
    // acceptText comes before the cell is read, so the calendar opens on the day just typed and
    // not on the one stored before.
    if (!isDateColumn(column) || !acceptText())
        return false;
    const QRect cell = units::toPixels(wf_position(column, 1));
    // The guarded pointer covers a pick that arrives after the panel is gone. ue_draw writes to
    // the current column, which is the one key() and doubleClicked() pass here.
    calendar_popup::open(this, cell, item(1, column).toDate(), [panel = QPointer(this)](QDate day) {
        if (panel)
            panel->ue_draw(day.toString("yyyy-MM-dd"));
    });
    return true;
}

long pub_uo_query::ue_draw(const QString &picked)
{
    acceptText();
    const QString column = currentColumn().toLower();
    if (!isDateColumn(column))
        return 0;
    const QDate day = QDate::fromString(picked.trimmed(), "yyyy-M-d");
    if (!f_str_isnull(picked) && day.isValid()) {
        if (this->column(column)->type == ColumnType::DateTime)
            setItem(1, column, QDateTime(day, QTime(0, 0)));
        else
            setItem(1, column, day);
    }
    setFocus();
    setCurrentColumn(column);
    return 0;
}

bool pub_uo_query::enter()
{
    // Remembered first, because the query can move the focus to the list; the posted ue_postfocus
    // brings the cursor back once that is over.
    const QString column = currentColumn();
    acceptText();
    runQuery();
    events::post(this, [this, column] { ue_postfocus(column); });
    return true;
}

// A narrowing query has given the focus to the list.
void pub_uo_query::ue_postfocus(const QString &column)
{
    setFocus();
    setCurrentColumn(column);
}

void pub_uo_query::buttonClicked(const Hit &)
{
    runQuery();
    setFocus();
}

DataView::ItemAnswer pub_uo_query::itemChanged(int, const QString &column, const QString &text)
{
    if (column == "datefw")
        wf_setdate(text);
    return ItemAnswer::Accept;
}

void pub_uo_query::itemFocusChanged(int, const QString &column)
{
    if (column == is_oldcol)
        return;
    // The caption of the current column turns red and the one left turns black. startLayout clears
    // is_oldcol, so the first move in a new layout has no old column.
    if (object(column + "_t"))
        modify(column + "_t").color = colors::rgb(255, 0, 0);
    if (object(is_oldcol + "_t"))
        modify(is_oldcol + "_t").color = colors::black;
    is_oldcol = column;
}

// A value that is longer than its slot can be read in a tip, with the slot's caption.
void pub_uo_query::mouseMoved(const Hit &hit)
{
    if (hit.row < 1 || hit.row > rowCount() || hit.kind != Element::Kind::Column)
        return;
    if (hit.object == is_colname && hit.row == il_row)
        return;
    is_colname = hit.object;
    il_row = hit.row;
    showCellTip(hit);
}

void pub_uo_query::showCellTip(const Hit &hit)
{
    const Element *label = object(hit.object + "_t");
    const QString value = displayText(hit.row, hit.object);
    const QString text = label && label->visible.value ? withoutColon(label->text) + ':' + value : value;
    const QRect cell = units::toPixels(wf_position(hit.object, hit.row));
    TipWindow &tips = TipWindow::shared();
    // One tool serves the whole panel: it is registered once and then moved from cell to cell with
    // new text.
    if (!tips.contains(m_tipTool))
        m_tipTool = tips.add(this, cell, text);
    tips.setArea(m_tipTool, cell);
    tips.setText(m_tipTool, text);
}

bool pub_uo_query::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::ToolTip:
        // The tip window gets to see these events, but they still go on to DataView, so the
        // panel's own handling of them isn't cut short.
        TipWindow::shared().relay(this, *event);
        break;
    default:
        break;
    }
    return DataView::event(event);
}

#include "moc_pub_uo_query.cpp"
