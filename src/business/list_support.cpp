/*
 * Prepares a list sheet for use, builds its printed form and keeps memory_code in step with the
 * name. For printing, the rows and layout of dw_browse are cloned into dw_prn, and the heading,
 * page line and paper fit are then applied to that copy, so the list on screen keeps its own
 * layout. The memory code functions write straight into the rows they are given and leave saving
 * to the caller.
 */
#include "business/list_support.h"

#include "quillon/lists/plain_look.h"
#include "quillon/sheets/list/w_onedw_parent.h"
#include "quillon/util/memory_code.h"
#include "quillon/util/string_functions.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

#include <QGuiApplication>

namespace business {
namespace {

constexpr int headingHeight = 200;
constexpr int pageLineHeight = 96;
constexpr double a4Width = 210;
constexpr double a4Length = 297;

// The right edge of the furthest visible detail element, or 0 if there is none. Hidden columns do
// not widen the page.
int shownWidth(const Definition &definition)
{
    int width = 0;
    for (const Element &element : definition.elements) {
        if (element.band == Band::Detail && element.visible)
            width = std::max(width, element.x + element.width);
    }
    return width;
}

// A list too wide for portrait is turned, and shrunk only if landscape is too narrow as well: with
// room for 10000 units, a width of 12500 gives zoom 80, while one of 9000 would give 111 and is
// capped at 100.
void fitToPaper(PrintSettings &print, int width)
{
    const auto room = [&](double millimetres) {
        return int(millimetres * units::perMillimetreX) - print.marginLeft - print.marginRight;
    };
    if (width <= room(a4Width))
        return;
    print.orientation = PrintSettings::Orientation::Landscape;
    print.zoom = std::min(100, room(a4Length) * 100 / width);
}

void addHeadingAndPageLine(RowStore &copy, const QString &title, int width)
{
    Definition &definition = copy.modifyDefinition();
    // Runs before the title is added, which would otherwise be moved down with the column
    // headings.
    for (Element &element : definition.elements) {
        if (element.band == Band::Header) {
            element.y += headingHeight;
            element.y2 += headingHeight;
        }
    }
    definition.headerHeight += headingHeight;
    // Read before the footer grows, so the page line lands below what the footer already holds: a
    // footer of 60 puts it at 60 and becomes 156 high.
    const int pageLineTop = definition.footerHeight;
    definition.footerHeight += pageLineHeight;

    copy.addObject({.name = "print_title",
                    .band = Band::Header,
                    .width = width,
                    .height = headingHeight - 40,
                    .font = {.height = -16, .weight = 700},
                    .alignment = Alignment::Center,
                    .text = title});
    copy.addObject({.kind = Element::Kind::Computed,
                    .name = "print_page",
                    .band = Band::Footer,
                    .y = pageLineTop,
                    .width = width,
                    .height = pageLineHeight,
                    .alignment = Alignment::Center,
                    .expression = "'第 ' + page() + ' 页 共 ' + pagecount() + ' 页'"});
}

} // namespace

void setUpList(w_onedw_parent &sheet)
{
    sheet.ib_allow_add = true;
    sheet.dw_prn->hide();
    sheet.dw_browse->ib_manyrows = true;
    sheet.dw_toolbar->forwardToWindow({"ue_sort", "ue_printpreview"});
}

// A click with Ctrl or Shift extends the highlight instead.
void highlightCurrentRow(RowStore &list)
{
    list.onRowFocusChanged.extend([&list](int row) {
        // The keys count only while a mouse button is down, so moving with Shift and an arrow key
        // still highlights just the new row.
        const bool isModified = input::isKeyDown(Qt::Key_Control) || input::isKeyDown(Qt::Key_Shift);
        if (!isModified || !QGuiApplication::mouseButtons())
            list.highlightOnly(row);
    });
}

void fillPrintCopy(w_onedw_parent &sheet, const QString &title)
{
    RowStore &copy = *sheet.dw_prn;
    sheet.dw_browse->acceptText();
    copy.cloneFrom(*sheet.dw_browse);
    plain_look::removeColors(copy, plain_look::Hidden::Keep);
    const QString heading = title.isEmpty() ? sheet.is_funcname : title;
    const int width = shownWidth(copy.definition());
    addHeadingAndPageLine(copy, heading, width);
    PrintSettings &print = copy.modifyDefinition().print;
    print.documentName = heading;
    fitToPaper(print, width);
}

void previewPrintCopy(w_onedw_parent &sheet)
{
    // Goes through the sheet's own event, so that a sheet which fills its copy differently
    // previews what it prints.
    sheet.ue_preprint();
    windows::open("w_print_preview", Parcel::of<RowStore *>(sheet.dw_prn), &sheet);
}

void trimEnds(RowStore &rows, int row, const QString &column)
{
    // Nulls and numbers are left alone, and text is written back only if trimming alters it. Text
    // of blanks alone becomes empty.
    const Value held = rows.item(row, column);
    if (held.isText() && held.toText().trimmed() != held.toText())
        rows.setItem(row, column, held.toText().trimmed());
}

void fillMemoryCodes(RowStore &list, const QString &nameColumn)
{
    if (!list.column("memory_code"))
        return;
    for (int row = list.nextChangedRow(0); row > 0; row = list.nextChangedRow(row)) {
        if (f_str_isnull(list.item(row, "memory_code")))
            list.setItem(row, "memory_code", memory_code::of(list.text(row, nameColumn), list));
    }
}

void followName(RowStore &list, int row, const QString &oldName, const QString &newName)
{
    // A held code equal to the old name's counts as generated: if the old name gives AB, AB is
    // replaced but AB1 stays. The caller must therefore pass the old name as it was before the
    // edit.
    const QString code = list.text(row, "memory_code");
    if (f_str_isnull(code) || code == memory_code::of(oldName, list))
        list.setItem(row, "memory_code", memory_code::of(newName, list));
}

} // namespace business
