/*
 * Turns calls on a data view into changes of its Decoration, its sort order and its definition.
 * Line numbers, colours, titles and spans are only written to the Decoration, a skin by way of
 * uo_dataview. Sorting also marks the header's text, and adding a column replaces the whole
 * definition before a field for it is placed.
 */
#include "tabrel/decoration/vo_dataview.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/geometry.h"

#include <QRegularExpression>

namespace {

std::optional<ColumnType> typeNamed(const QString &name)
{
    // Steps through the enumerators by number, so they must be consecutive from Char to DateTime.
    // Only the type's own name is cut at the bracket: the caller's "Char " matches char, but
    // "char(10)" matches nothing.
    for (auto type = ColumnType::Char; type <= ColumnType::DateTime; type = ColumnType(int(type) + 1)) {
        if (Column{.type = type}.typeName().section('(', 0, 0) == name.trimmed().toLower())
            return type;
    }
    return {};
}

Element fieldFor(const QString &column)
{
    return {.kind = Element::Kind::Column,
            .name = column,
            .x = 23,
            .y = 8,
            .width = 1000,
            .height = 76,
            .color = colors::windowText,
            .tabOrder = 1};
}

} // namespace

vo_dataview::vo_dataview(QWidget *parent, const QString &definitionName) : DataView(parent, definitionName)
{
    units::resize(this, 686, 400);
    of_showlinenumber(true);
}

void vo_dataview::of_showlinenumber(bool ab_show)
{
    modifyDecoration().lineNumbers = ab_show;
}

void vo_dataview::of_setskinfile(const QString &as_skinfile)
{
    uo_dataview::attachskin(*this, as_skinfile);
}

void vo_dataview::of_setcolor(uo_dataview::SkinColor ai_msg, ColorCode al_color)
{
    modifyDecoration().*ai_msg = al_color;
}

void vo_dataview::of_sethovercolor(ColorCode al_clr)
{
    of_setcolor(uo_dataview::wm_dw_hovercolor, al_clr);
}

void vo_dataview::of_settipwindow(QWidget *window)
{
    modifyDecoration().tipWindow = window;
}

void vo_dataview::of_about()
{
    uo_dataview::dwabout();
}

int vo_dataview::of_addtitle(const QString &as_title, const QString &as_fontname, int ai_fontsize,
                             int ai_titleheight)
{
    modifyDecoration().titles.append({as_title, as_fontname, ai_fontsize, ai_titleheight});
    // The count after appending is the new title's number: the first title gives 1, which
    // of_modifytitle turns back into index 0.
    return int(decoration().titles.size());
}

void vo_dataview::of_modifytitle(int ai_title, const QString &as_title, const QString &as_fontname,
                                 int ai_fontsize)
{
    // With two titles, the numbers 0 and 3 change nothing.
    if (ai_title < 1 || ai_title > decoration().titles.size())
        return;
    Decoration::Title &title = modifyDecoration().titles[ai_title - 1];
    // The height is taken over from the old title, as the caller gives none.
    title = {as_title, as_fontname, ai_fontsize, title.height};
}

bool vo_dataview::of_setspantitle(const QString &as_columns, const QString &as_title,
                                  const QString &as_fontname, int ai_fontsize, int ai_height)
{
    const QStringList columns = as_columns.toLower().remove(' ').split(',');
    // Checked before anything is changed, so a refused call leaves the earlier spans as they were.
    if (!std::ranges::all_of(columns, [this](const QString &name) { return object(name) != nullptr; }))
        return false;
    QList<Decoration::Span> &spans = modifyDecoration().spans;
    // One shared column is enough to drop a span: with spans over a,b and c,d, a new one over b,c
    // replaces both.
    spans.removeIf([&](const Decoration::Span &span) {
        return std::ranges::find_first_of(span.columns, columns) != span.columns.end();
    });
    spans.append({columns, {as_title, as_fontname, ai_fontsize, ai_height}});
    return true;
}

void vo_dataview::of_sort(const QString &as_column, const QString &as_type)
{
    static const QRegularExpression marker(" sort:[AD]\\z");
    const QString direction = as_type.trimmed().toUpper();
    // The old mark goes first, so sorting by A and then by D leaves " sort:D" alone at the end.
    // The pattern knows capitals only, which is why the direction is put in upper case.
    modify(as_column + "_t").text.remove(marker).append(" sort:" + direction);
    setSort(as_column + ' ' + direction);
}

bool vo_dataview::of_addcolumn(const QString &as_columnname, const QString &as_type, int ai_size)
{
    const QString name = as_columnname.toLower();
    const std::optional<ColumnType> type = typeNamed(as_type);
    // The name is in lower case by now, so "Qty" is compared as "qty". It may belong neither to a
    // column nor to any other object of the view.
    if (!type || ai_size < 0 || !hasDefinition() || columnNumber(name) > 0 || object(name)) {
        dialogs::message("create 失败1", "列名重复，或类型无效");
        dialogs::message("create 失败1", QString("%1 %2(%3)").arg(as_columnname, as_type).arg(ai_size));
        return false;
    }
    Definition widened = definition();
    widened.columns.push_back({.name = name, .type = *type, .size = ai_size, .dbName = name});
    // Each stored row gets an empty value at the end, where the new column stands, so that rows
    // and columns keep the same length.
    for (ValueList &row : widened.storedRows)
        row.append(Value());
    setDefinition(std::move(widened));

    QString error;
    if (addObject(fieldFor(name), &error))
        return true;
    dialogs::message("增加列失败2", error);
    return false;
}
