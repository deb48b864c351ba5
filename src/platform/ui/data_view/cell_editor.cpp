#include "platform/ui/data_view/cell_editor.h"

#include "platform/data/column_values.h"
#include "platform/report/band_painter.h"
#include "platform/report/row_look.h"
#include "platform/ui/data_view/choices.h"
#include "platform/ui/dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>

namespace dataview {
namespace {

const QColor refusedColor(0xd0, 0x20, 0x20);

qsizetype characterCount(const QString &text)
{
    return text.size() - std::ranges::count_if(text, [](QChar unit) { return unit.isLowSurrogate(); });
}

// A cell copied from a spreadsheet ends in a line break, which would be stored without being seen.
QString onOneLine(const QString &text)
{
    static const QRegularExpression breaks(R"([\t\r\n]+)");
    return text.split(breaks, Qt::SkipEmptyParts).join(u' ');
}

// With the limit that the text lies beyond: the table's for a number too large, the column's places for one
// too small to be kept.
QString typeComplaint(const QString &text, const Column &column, const QString &limit = {})
{
    return QString("“%1”").arg(text) + column_values::invalid(column) +
           (limit.isEmpty() ? "" : "，" + limit) + "。";
}

// The limit of the column that an unreadable text goes beyond, if any.
QString limitBeyond(const QString &text, const Column &column)
{
    if (!column_values::fits(column, Value(text)))
        return column_values::range(column);
    return column_values::vanishes(column, Value(text)) ? column_values::places(column) : QString();
}

} // namespace

CellEditor::CellEditor(DataView &view, DerivedColumns &derived)
    : m_view(view), m_derived(derived), m_box(view)
{}

// Searching for an id takes time in a long list, and the row is nearly always where it was.
int CellEditor::rowOf(quint64 id) const
{
    if (id != 0 && m_view.rowId(m_rowHint) != id)
        m_rowHint = m_view.rowOfId(id);
    return id == 0 ? 0 : m_rowHint;
}

int CellEditor::row() const
{
    return rowOf(m_cell.rowId);
}

const Element *CellEditor::element() const
{
    const Element *element = m_cell.column.isEmpty() ? nullptr : m_view.object(m_cell.column);
    return element && m_view.column(shownColumn(*element)) ? element : nullptr;
}

bool CellEditor::isChangeable() const
{
    return element() && row() > 0 && !element()->edit.displayOnly;
}

bool CellEditor::isTypeable() const
{
    return isChangeable() && takesText(element()->edit);
}

EditMask CellEditor::mask() const
{
    const EditStyle &style = element()->edit;
    return {style.kind == EditStyle::Kind::Mask ? style.mask : QString(),
            m_view.column(shownColumn(*element()))->valueType()};
}

int CellEditor::limit() const
{
    const Column &column = *m_view.column(shownColumn(*element()));
    const int own = element()->edit.limit;
    const int size = column.type == ColumnType::Char ? column.size : 0;
    return own > 0 && size > 0 ? std::min(own, size) : std::max(own, size);
}

QString CellEditor::storedText() const
{
    const Element *shown = element();
    if (!shown)
        return {};
    if (hasList(shown->edit))
        return m_view.displayText(row(), shown->name);
    return mask().show(m_view.item(row(), shownColumn(*shown)));
}

void CellEditor::open(const Cell &cell, int row)
{
    m_cell = cell;
    m_rowHint = row;
    load();
}

void CellEditor::load()
{
    m_derived.takeBack();
    m_pending = m_outdated = m_refused = false;
    m_offered.reset();
    dropComposition();
    updateLook();
    m_storedText = storedText();
    m_box.setText(m_storedText);
    if (!m_box.look().multiLine)
        m_box.selectAll();
}

void CellEditor::refresh()
{
    if (m_outdated || (!m_pending && storedText() != m_storedText))
        load();
    else
        updateLook();
}

void CellEditor::updateLook()
{
    const Element *shown = element();
    if (!shown)
        return;
    const RowLook look(m_view, row());
    const QColor background = look.color(shown->background);
    const bool tooLong =
        m_pending && !hasList(shown->edit) && limit() > 0 && characterCount(m_box.text()) > limit();
    m_box.setLook({.font = look.font(*shown),
                   .color = m_refused || tooLong ? refusedColor : look.color(shown->color),
                   .background = background.alpha() > 0 ? background : QColor(Qt::white),
                   .alignment = BandPainter::alignment(*shown),
                   .padding = int(BandPainter::padding(m_view.definition(), *shown)) - 1,
                   .multiLine = shown->edit.multiLine && !shown->edit.password,
                   .password = shown->edit.password,
                   .readOnly = !isTypeable()});
}

void CellEditor::itemWasSet(int row, int column)
{
    const bool ownCell =
        !m_cell.column.isEmpty() && m_view.rowId(row) == m_cell.rowId &&
        (column == 0 || (element() && m_view.columnNumber(shownColumn(*element())) == column));
    // A restored row brings back what was made from its values with them.
    if (column == 0)
        m_derived.itemSet(row, 0, false);
    if (ownCell && !m_storing)
        discard();
    if (column != 0)
        m_derived.itemSet(row, column, ownCell && m_storing);
}

void CellEditor::discard()
{
    m_derived.takeBack();
    m_pending = false;
    m_outdated = true;
}

void CellEditor::setText(const QString &text)
{
    if (!element())
        return;
    m_box.setText(text);
    m_offered.reset();
    m_pending = true;
    m_outdated = m_refused = false;
}

void CellEditor::offer(const QString &display, const Value &data)
{
    setText(display);
    m_box.selectAll();
    m_offered = data;
}

QString CellEditor::dataText() const
{
    if (!element())
        return {};
    return m_pending ? readInput().text : m_view.text(row(), shownColumn(*element()));
}

// --- Typing

bool CellEditor::typeKey(QKeyEvent &event)
{
    const QString before = m_box.text();
    const int start = m_box.selectionStart();
    const int selected = int(m_box.selectedText().size());
    const bool isCharacter = isTypeable() && !event.text().isEmpty() && event.text().front().isPrint() &&
                             !event.modifiers().testFlag(Qt::ControlModifier);
    // Typing the last letter of an offered completion leaves the text as it was, yet is an edit.
    const bool hadSelection = !m_box.selectedText().isEmpty();
    bool used = true;
    if (isCharacter && mask().kind() != EditMask::Kind::None && refusesStray(event.text()))
        return true;
    if (isCharacter && mask().kind() != EditMask::Kind::None)
        typeMasked(event.text());
    else if (event.matches(QKeySequence::Paste) && isTypeable())
        pasteChecked(QGuiApplication::clipboard()->text());
    else
        used = m_box.send(event);
    if (m_box.text() != before && takeBackStray(before, start, selected))
        return true;
    if (m_box.text() != before || (isCharacter && hadSelection && m_box.selectedText().isEmpty()))
        reportEdit();
    return used;
}

// Checked as it comes, before the box makes a line break of a line or paragraph separator.
void CellEditor::pasteChecked(const QString &pasted)
{
    if (!refusesStray(pasted))
        m_box.insert(m_box.look().multiLine ? pasted : onOneLine(pasted));
}

// A character that the cell would refuse, pasted or typed, is taken back as it comes with the cell's own
// message: one that shows as nothing would otherwise stand in the cell unseen, and hold every step up.
bool CellEditor::takeBackStray(const QString &before, int start, int selected)
{
    if (!tellsStray(before, m_box.text()))
        return false;
    m_box.setText(before);
    m_box.select(start, start + selected);
    return true;
}

// Before it reaches the text, as the box would hold it: a mask would drop such a character unnamed, and a
// line break becomes a blank on one line.
bool CellEditor::refusesStray(const QString &inserted)
{
    const QString before = m_box.text();
    const QString held = m_box.look().multiLine ? inserted : onOneLine(inserted);
    return tellsStray(before,
                      QString(before).replace(m_box.selectionStart(), m_box.selectedText().size(), held));
}

// A character that had been let in before holds no later edit back.
bool CellEditor::tellsStray(const QString &before, const QString &after) const
{
    const Element *shown = element();
    const Column *column = shown ? m_view.column(shownColumn(*shown)) : nullptr;
    const auto stray = column ? column_values::strayCharacter(*column, after) : std::nullopt;
    if (!stray || column_values::strayCharacter(*column, before))
        return false;
    dialogs::message("提示", "不能输入" + column_values::describe(*stray) + "。", dialogs::Icon::Warning);
    return true;
}

void CellEditor::typeMasked(const QString &characters)
{
    for (const QChar character : characters) {
        const QString text = m_box.text();
        const int start = m_box.selectionStart();
        const int end = start + int(m_box.selectedText().size());
        if (const auto insertion = mask().type(text.left(start), character, text.mid(end))) {
            m_box.select(start, end + insertion->replaces);
            m_box.insert(insertion->text);
        }
    }
}

void CellEditor::typeComposed(QInputMethodEvent &event)
{
    // A commit is refused as a key is, at once: the composition that brought it ends with it.
    if (!event.commitString().isEmpty() && refusesStray(event.commitString())) {
        dropComposition();
        return;
    }
    const QString before = m_box.text();
    m_composing = !event.preeditString().isEmpty();
    if (mask().kind() == EditMask::Kind::None || event.commitString().isEmpty()) {
        m_box.send(event);
    } else {
        QInputMethodEvent withoutCommit(event.preeditString(), event.attributes());
        typeMasked(event.commitString());
        m_box.send(withoutCommit);
    }
    if (!event.commitString().isEmpty() || event.replacementLength() > 0)
        reportEdit();
    else if (m_box.text() != before) // the composition has taken the place of the selection
        m_pending = true;
}

// An input method need not answer the request to commit. Were its letters left standing, they would go on
// holding back every key.
void CellEditor::endComposition()
{
    if (m_composing && m_view.hasFocus())
        QGuiApplication::inputMethod()->commit();
    dropComposition();
}

void CellEditor::dropComposition()
{
    if (!std::exchange(m_composing, false))
        return;
    QInputMethodEvent noComposition;
    m_box.send(noComposition);
    if (m_view.hasFocus())
        QGuiApplication::inputMethod()->reset();
}

void CellEditor::reportEdit()
{
    m_pending = true;
    m_refused = false;
    m_offered.reset();
    updateLook();
    if (element())
        m_derived.typed(row(), shownColumn(*element()), m_box.text(), m_storedText);
    onTyped();
    m_view.onEditChanged(row(), QString(m_cell.column), m_box.text());
}

// --- Accepting

CellEditor::Input CellEditor::readInput() const
{
    const EditStyle &style = element()->edit;
    const Column &column = *m_view.column(shownColumn(*element()));
    Input input{m_box.text()};
    std::optional<Value> chosen = m_offered;
    if (!chosen && hasList(style))
        chosen = Choices(m_view, *element()).dataOf(input.text);
    if (chosen)
        input.text = chosen->toText();

    const bool isEmpty = input.text.isEmpty();
    const int most = chosen ? (column.type == ColumnType::Char ? column.size : 0) : limit();
    if (most > 0 && characterCount(input.text) > most)
        return {input.text, {}, QString("最多只能输入 %1 个字符。").arg(most)};
    if (!chosen && hasList(style) && !style.allowEdit && !isEmpty)
        return {input.text, {}, QString("列表中没有“%1”。").arg(input.text)};
    if (!chosen)
        input.text = column_values::settledText(column, input.text);
    if (const auto stray = column_values::strayCharacter(column, input.text))
        return {input.text, {}, "不能输入" + column_values::describe(*stray) + "。"};
    if (const auto ruled = column_values::ruleRefusal(column, input.text))
        return {input.text, {}, QString("“%1”%2。").arg(input.text, *ruled)};
    input.value = chosen && chosen->isNull() ? chosen : mask().read(input.text);
    if (!input.value) // a number too large to be read at all lies beyond the column as well
        return {input.text, {}, typeComplaint(input.text, column, limitBeyond(input.text, column))};
    if (isEmpty && style.emptyIsNull)
        input.value = Value();
    // The validation rule and the handlers must judge the number that will be stored. A figure too small
    // for the column to keep would be stored as nothing; the text is asked too, as one too small for a
    // Decimal is read as zero.
    if (column_values::vanishes(column, *input.value) || column_values::vanishes(column, Value(input.text)))
        return {input.text, {}, typeComplaint(input.text, column, column_values::places(column))};
    if (const Decimal typed = input.value->toDecimal();
        column.type == ColumnType::Decimal && typed.scale() > column.size)
        input.value = Value(typed.rounded(column.size));
    if (!column_values::fits(column, *input.value))
        return {input.text, {}, typeComplaint(input.text, column, column_values::range(column))};
    input.text = input.value->toText();
    return input;
}

CellEditor::Verdict CellEditor::accept()
{
    if (m_verdictSoFar)
        return *m_verdictSoFar;
    m_complaint.clear();
    if (!m_pending || !element() || row() == 0)
        return Verdict::Accepted;
    const QScopedValueRollback running(m_verdictSoFar, std::optional(Verdict::Accepted));
    const Cell cell = m_cell;
    const QString typed = m_box.text();
    // A mask may show less than the value holds: typing the same text again must not cut the rest off.
    const bool retyped = !m_offered && typed == storedText();
    const Input input = readInput();
    const Verdict verdict = retyped ? Verdict::Accepted : store(cell, input);

    const bool untouched = m_cell == cell && m_pending && m_box.text() == typed;
    if (untouched && verdict == Verdict::Accepted) {
        m_pending = false;
        m_offered.reset();
        m_storedText = storedText();
        m_derived.keep();
    }
    m_refused = untouched && verdict != Verdict::Accepted;
    updateLook();
    return verdict;
}

CellEditor::Verdict CellEditor::store(const Cell &cell, const Input &input)
{
    if (!input.value)
        return refuse(cell, input);
    const Column column = *m_view.column(shownColumn(*element()));
    const Value old = m_view.item(row(), column.name);
    if (*input.value == old || (old.isNull() && input.text.isEmpty()))
        return Verdict::Accepted;
    const QString complaint =
        column.validationMessage.isEmpty() ? QString("录入的内容不符合要求。") : column.validationMessage;
    if (!column.validation.isEmpty() &&
        m_view.evaluate(column.validation, row(), {{"text", input.text}}).toInteger() == 0)
        return refuse(cell, {input.text, {}, complaint});

    switch (m_view.onItemChanged(row(), cell.column, input.text)) {
    case DataView::ItemAnswer::Reject:
        return refuse(cell, {input.text, {}, complaint});
    case DataView::ItemAnswer::RejectAndMoveOn:
        // A handler that set the cell itself has corrected the text. Otherwise the value kept is shown again,
        // so that what is read from the cell is what it shows.
        if (m_cell == cell && !m_pending)
            return Verdict::Accepted;
        if (m_cell == cell)
            load();
        return Verdict::RefusedButMayLeave;
    case DataView::ItemAnswer::Accept:
        break;
    }
    const int target = rowOf(cell.rowId);
    if (target == 0) // the handler has taken the row away
        return Verdict::Accepted;
    bool stored = false;
    {
        const QScopedValueRollback storing(m_storing, true);
        stored = m_view.setItem(target, column.name, *input.value);
    }
    return stored ? Verdict::Accepted : refuse(cell, {input.text, {}, typeComplaint(input.text, column)});
}

CellEditor::Verdict CellEditor::refuse(const Cell &cell, const Input &input)
{
    m_verdictSoFar = Verdict::Refused;
    m_complaint = input.complaint;
    switch (m_view.onItemError(rowOf(cell.rowId), cell.column, input.text)) {
    case DataView::ErrorAnswer::RejectAndMoveOn:
        return Verdict::RefusedButMayLeave;
    case DataView::ErrorAnswer::RejectWithMessage:
        dialogs::message("提示", input.complaint, dialogs::Icon::Warning);
        break;
    case DataView::ErrorAnswer::RejectSilently:
        break;
    }
    return Verdict::Refused;
}

} // namespace dataview
