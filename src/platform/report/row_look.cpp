/*
 * Works out how an element looks in one row of the store: whether it shows, its colours, font,
 * text and picture. Properties that can vary by row go through resolve, which lets an expression's
 * result replace the fixed value. Expressions are compiled by the store and evaluated against its
 * source at this row.
 */
#include "platform/report/row_look.h"

#include "platform/expr/format.h"
#include "platform/report/fonts.h"

Value RowLook::evaluate(const QString &expression) const
{
    // No expression, or one without a compiled form, gives a null value, which resolve takes as
    // "use the fixed value".
    const Expression *compiled = expression.isEmpty() ? nullptr : m_store.compiled(expression);
    return compiled ? compiled->evaluate(m_store.source(), m_row) : Value();
}

template <class T>
T RowLook::resolve(const PerRow<T> &property) const
{
    const Value computed = evaluate(property.expression);
    return computed.isNull() ? property.value : static_cast<T>(computed.toInteger());
}

bool RowLook::isVisible(const Element &element) const
{
    // Past the last row nothing shows, and the element's expression is not evaluated.
    return m_row <= m_store.rowCount() && resolve(element.visible);
}

bool RowLook::isProtected(const Element &element) const
{
    return resolve(element.protect);
}

QColor RowLook::color(const PerRow<ColorCode> &color) const
{
    const ColorCode code = resolve(color);
    return code == colors::transparent ? QColor(Qt::transparent) : colors::toColor(code);
}

QFont RowLook::font(const Element &element) const
{
    const FontSpec &font = element.font;
    return fonts::font(font.face, resolve(font.height), resolve(font.weight), font.italic, font.underline);
}

QString RowLook::text(const Element &element) const
{
    if (element.kind == Element::Kind::Computed)
        return formatValue(evaluate(element.expression), element.format);
    return element.kind == Element::Kind::Column ? m_store.displayText(m_row, element.name) : element.text;
}

QString RowLook::picture(const Element &element) const
{
    // Unlike resolve, a null result here does not fall back to the fixed picture.
    return element.expression.isEmpty() ? element.picture : evaluate(element.expression).toText();
}

Value RowLook::item(const Element &element) const
{
    return m_store.item(m_row, shownColumn(element));
}

bool RowLook::showsNumber(const Element &element) const
{
    if (element.kind == Element::Kind::Computed)
        return evaluate(element.expression).isNumber();
    const EditStyle::Kind style = element.edit.kind;
    // A numeric column under another edit style, or entered as a password, does not count as a
    // number.
    return element.kind == Element::Kind::Column && !element.edit.password &&
           (style == EditStyle::Kind::Edit || style == EditStyle::Kind::Mask) && item(element).isNumber();
}
