/*
 * Damages a rich view definition at random and uses every copy that can still be read, to show
 * that whatever Definition::fromJson accepts can be drawn, edited, sorted and previewed. mutated()
 * picks the place and oddity() the replacement, and use() then works the view. One generator with
 * a fixed seed is passed by reference through all of them, so the run repeats exactly; an added or
 * removed draw changes every later round.
 */
#include "platform/ui/data_view.h"
#include "support/scripted.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Every style, band, edit style and per-row property, so that a damaged copy still reaches them all.
const QByteArray everything = R"json({
  "style": "grid",
  "rowsAcross": 2,
  "table": "line",
  "sort": "name A, qty D",
  "filter": "id > 0",
  "groups": [{"by": ["unit"], "header": 90, "trailer": 90}],
  "detail": {"height": 100, "color": "if(mod(getrow(), 2) = 0, rgb(250, 250, 240), 16777215)"},
  "rows": [[1, "螺丝", "01", 2.5, "2024-02-29", "Y", 1], [2, "垫片", "02", -1, null, "N", 2],
           [3, null, null, null, null, null, null]],
  "columns": [
    {"name": "id", "type": "long", "key": true, "identity": true, "title": "序号", "width": 180},
    {"name": "name", "type": "char(8)", "title": "名称", "width": 500, "total": {"text": "合计"},
     "font": {"weight": "if(currentrow() = getrow(), 700, 400)", "height": "-9 - mod(getrow(), 2)"}},
    {"name": "unit", "type": "char(4)", "title": "单位", "width": 300, "allowEdit": true,
     "dropDown": {"list": "d_test_view_units", "display": "name", "data": "code", "lines": 4}},
    {"name": "qty", "type": "decimal(2)", "title": "数量", "width": 340, "total": ["summary", "trailer.1"],
     "validation": "gettext() <> '13'", "color": "if(qty < 0, 255, 0)", "format": "#,##0.00;(0.00)"},
    {"name": "due", "type": "date", "title": "交货", "width": 400, "mask": "yyyy-mm-dd",
     "visible": "not isnull(qty)"},
    {"name": "gift", "type": "char(1)", "title": "赠品", "width": 180, "checkBox": {"on": "Y", "off": "N"}},
    {"name": "kind", "type": "long", "title": "类别", "width": 320, "protect": "gift = 'Y'",
     "radio": [["成品", "1"], ["原料", "2"]]},
    {"name": "je", "expression": "qty * 2 + sum(qty for group 1)", "format": "0.00", "title": "金额",
     "width": 300, "background": "if(je > 3, 65535, 16777215)"}
  ],
  "objects": [
    {"text": "第 1 页", "band": "footer", "under": "qty", "y": 4},
    {"kind": "computed", "name": "pages", "band": "footer", "expression": "page() + '/' + pageCount()",
     "x": 10, "y": 4, "width": 300},
    {"kind": "line", "name": "l_rule", "band": "summary", "x": 5, "y": 7, "x2": 900, "y2": 7},
    {"kind": "rectangle", "name": "frame", "width": 100, "height": 50, "border": "raised",
     "visible": "currentrow() = getrow()"},
    {"kind": "picture", "name": "p_row", "expression": "'pict\\' + string(getrow(), '00') + '.gif'",
     "x": 10, "width": 60, "height": 60},
    {"kind": "button", "name": "b_pick", "text": "选择", "band": "foreground", "x": 200, "width": 200},
    {"kind": "column", "column": "name", "name": "name_2", "rowOffset": 1, "x": 1200, "width": 300}
  ]
})json";

// Serves twice: the rounds take the styles in turn, and oddity() puts their names where other
// values belong.
const QStringList styles{"grid", "tabular", "freeform", "across"};

// Chooses what to put in: an expression in a third of the cases, a style name in a sixth, and
// otherwise a plain value that may have the wrong type, an extreme size or a name that does not
// exist.
QJsonValue oddity(QRandomGenerator &random)
{
    static const QJsonArray plain =
        QJsonDocument::fromJson(
            R"([null, true, false, -1, 0, 1, 3, -100000, 100000, 2147483647, 1e300, 0.5, "",
            "id", "qty", "name_t", "trailer.1", "header.1", "footer", "foreground", "box", "center", "#ff0000",
            "transparent", "d_test_view_units", "d_nothing", [], [[]], [["a"]], {}, {"name": "qty"},
            {"on": "1"}, {"list": "d_test_view_lines"}, {"by": ["nothing"]}])")
            .array();
    // Some of these fail when parsed, such as the unclosed "if(", others when evaluated, such as
    // the division by zero, and some refer to things the definition lacks: it has one group, so
    // group 2 is unknown.
    static const QStringList expressions{"getrow() / 0",
                                         "sum(qty for group 2)",
                                         "describe('name.x') + 1",
                                         "lookupdisplay(unit)",
                                         "if(",
                                         "'",
                                         "#99",
                                         "je",
                                         "avg(je for page)",
                                         "case(qty when is > 1 then 255)",
                                         "len(name) * 1000000",
                                         "rgb(-1, 999, 0)",
                                         "currentrow() - rowcount()"};
    if (random.bounded(3) == 0)
        return expressions[random.bounded(expressions.size())];
    if (random.bounded(4) == 0)
        return styles[random.bounded(styles.size())];
    return plain[random.bounded(plain.size())];
}

// Somewhere in the tree, replaces a value, drops a field or adds one.
QJsonValue mutated(const QJsonValue &json, QRandomGenerator &random)
{
    // Both conversions give an empty container when the value is of another kind, so a number or
    // string has both empty and is replaced below.
    QJsonObject object = json.toObject();
    QJsonArray array = json.toArray();
    // Ends the descent at a scalar or an empty container, or with a chance of one in ten on the
    // way, which replaces a whole subtree. Past this point the container has at least one entry,
    // as bounded() needs.
    if ((object.isEmpty() && array.isEmpty()) || random.bounded(10) == 0)
        return oddity(random);
    if (json.isArray()) {
        const auto index = random.bounded(array.size());
        array[index] = mutated(array.at(index), random);
        return array;
    }
    const QStringList keys = object.keys();
    const QString key = keys[random.bounded(keys.size())];
    // One case in eight drops the field, one adds a field under an altered name, such as "widthx"
    // next to "width", and the other six go deeper. Each call therefore makes a single change, and
    // array elements are replaced but not added or dropped.
    switch (random.bounded(8)) {
    case 0:
        object.remove(key);
        break;
    case 1:
        object[keys[random.bounded(keys.size())] + "x"] = oddity(random);
        break;
    default:
        object[key] = mutated(object.value(key), random);
    }
    return object;
}

// Definitions that a damaged file still gives are used as a window would use them.
void use(DataView &view, QRandomGenerator &random)
{
    QImage page(640, 420, QImage::Format_RGB32);
    view.resize(page.size());
    view.render(&page);
    // Positions run from 0 to one past the row count, so places outside the rows are tried too.
    // The column numbers 1 to 8 fit the undamaged definition, but a damaged one may have fewer
    // columns.
    for (int row = 0; row < 3; ++row)
        view.setItem(view.insertRow(random.bounded(view.rowCount() + 2)), random.bounded(1, 9), "7");
    view.setCurrentRow(random.bounded(view.rowCount() + 2));
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_F4, Qt::Key_Down, Qt::Key_Escape, Qt::Key_PageDown,
                              Qt::Key_Space, Qt::Key_End, Qt::Key_Backtab}) {
        // Set before each key, so that each one meets pending text. The validation of qty refuses
        // "13", which makes the keys also run into a cell that can't be left normally.
        view.setEditText(random.bounded(2) ? "13" : "2024-1-2");
        view.pressKey(key);
        view.render(&page);
    }
    // Text that was refused may still be pending, so it is dropped before the rows are rearranged.
    view.discardPendingText();
    view.setSort(random.bounded(2) ? "je D" : "unit A, #1 D");
    view.setFilter(random.bounded(2) ? "qty > 0" : "");
    view.deleteRow(view.currentRow());
    // Starts at 0, which is no data row, and asks for each element there as well; the results do
    // not matter.
    for (int row = 0; row <= view.rowCount(); ++row) {
        for (const Element &element : view.definition().elements)
            view.displayText(row, element.name);
    }
    view.setPreview(true);
    view.render(&page);
    view.scrollPages(1);
    view.render(&page);
}

TEST(DataViewFuzz, DamagedDefinitionsThatAreReadCanBeUsed)
{
    ScriptedDialogs dialogs;
    QRandomGenerator random(2026);
    int used = 0;
    for (int round = 0; round < 600; ++round) {
        QJsonObject document = QJsonDocument::fromJson(everything).object();
        // Set before the damage, which may still change or remove it. Over 600 rounds each style
        // starts 150 times.
        document["style"] = styles[round % styles.size()];
        // Makes one to three changes. If mutated() replaces the root with something that is no
        // object, toObject(document) keeps the document as it was; an odd object such as {"name":
        // "qty"} does take its place.
        for (int changes = random.bounded(1, 4); changes > 0; --changes)
            document = mutated(document, random).toObject(document);
        QString error;
        const auto definition = Definition::fromJson(QJsonDocument(document).toJson(), "changed", &error);
        // Both directions count: a refusal has to give a message, and a success must not leave
        // one.
        ASSERT_EQ(definition.has_value(), error.isEmpty());
        if (!definition)
            continue;
        // Prints the damaged definition with any failure in this round, which is enough to
        // reproduce it by hand.
        SCOPED_TRACE(QJsonDocument(document).toJson().toStdString());
        DataView view;
        view.setDefinition(*definition);
        use(view, random);
        ++used;
    }
    // Guards against a run that proves nothing because nearly all copies were refused: more than a
    // quarter of the 600 must have been used.
    EXPECT_GT(used, 150);
}

} // namespace
