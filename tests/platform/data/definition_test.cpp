/*
 * Reads definitions from JSON and checks the columns, layout and elements that come out, the
 * errors for bad input, and the loading of files and of definitions based on another. Most tests
 * of good input parse the shared sample saleLines and look elements up by name. The last test cuts
 * that sample short and changes it at random, to show that reading either succeeds or gives a
 * reason.
 */
#include "platform/data/definition.h"

#include "platform/core/encodings.h"
#include "support/printers.h"
#include "support/program_folder.h"

#include <QJsonDocument>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Several tests share this sample and expect exact positions worked out from its widths and order,
// and the random test starts from it too. A change to a width, a column or an object therefore has
// to be followed through their numbers.
const QByteArray saleLines = R"json({
  "select": ["select id, cp_mc, sl, made, gift, unit from sale_line", "where bill = :Bill and :bill > :low"],
  "table": "sale_line",
  "groups": [{"by": "cp_mc", "newPage": true}],
  "rows": [[1, "钉", 2.5, "2024-02-29"], [2, null]],
  "print": {"orientation": "landscape", "customWidth": 241.5},
  "detail": {"color": "if(mod(getrow(), 2) = 1, 255, 0)"},
  "columns": [
    {"name": "ID", "type": "long", "key": true, "identity": true, "title": "序号", "width": 200},
    {"name": "cp_mc", "type": "char(60)", "title": {"text": "产品", "color": "#c00001"}, "width": 800,
     "total": {"text": "合计"}},
    {"name": "sl", "type": "decimal(2)", "title": "数量", "width": 300, "initial": 1,
     "total": ["summary", "trailer.1"], "protect": "id > 1", "font": {"size": 12, "weight": "400 + sl"}},
    {"name": "je", "expression": "sl * 2", "format": "0.00", "title": "金额", "width": 400},
    {"name": "made", "type": "date", "initial": "today", "updatable": false},
    {"name": "gift", "type": "char(1)", "width": 100, "checkBox": {"on": "Y", "off": 0}},
    {"name": "unit", "type": "long", "width": 100, "dropDown": {"list": "d_units", "display": "Name"}}
  ],
  "objects": [
    {"text": "备注", "band": "footer", "under": "sl", "y": 10},
    {"kind": "line", "name": "rule", "x": 5, "y": 7, "x2": 90},
    {"kind": "rectangle", "name": "frame", "width": 10, "background": 255}
  ]
})json";

Definition parsed(const QByteArray &json)
{
    QString error;
    const auto definition = Definition::fromJson(json, "sample", &error);
    // The exception carries the reader's reason into the test report and spares callers a check
    // for an empty result.
    if (!definition)
        throw std::runtime_error(error.toStdString());
    return *definition;
}

QRect place(const Definition &definition, const QString &name)
{
    const Element *e = definition.element(name);
    // A missing element gives an empty rectangle, which differs from each place expected below.
    return e ? QRect(e->x, e->y, e->width, e->height) : QRect();
}

TEST(Definitions, ColumnsAndSource)
{
    const Definition d = parsed(saleLines);
    // :Bill and :bill are one argument, kept in lower case and in order of first appearance.
    EXPECT_EQ(d.arguments, QStringList({"bill", "low"}));
    EXPECT_TRUE(d.select.contains("sale_line\nwhere"));
    // The JSON lists seven columns, but je has an expression and becomes only a computed element.
    // That is why its column number below is 0.
    ASSERT_EQ(d.columns.size(), 6u);
    EXPECT_EQ(d.columnNumber("MADE"), 4);
    EXPECT_EQ(d.columnNumber("je"), 0);
    EXPECT_EQ(d.columnNumber("mad"), 0);
    Definition named;
    named.columns = {{.name = "größe"}, {.name = "Ärger_1"}};
    // Names match regardless of case beyond ASCII too, so Ö finds ö and Ä finds ä, but "oe" does
    // not stand for "ö".
    EXPECT_EQ(named.columnNumber("GRÖßE"), 1);
    EXPECT_EQ(named.columnNumber("ärger_1"), 2);
    EXPECT_EQ(named.columnNumber(QString("ÄRGER_1")), 2);
    EXPECT_EQ(named.columnNumber(QString("groesse")), 0);
    EXPECT_EQ(named.columnNumber("ärger_2"), 0);
    EXPECT_EQ(d.columns[0].name, "id");
    EXPECT_EQ(d.columns[2].typeName(), "decimal(2)");
    // The initial value 1 is converted to the column's type, decimal(2), and so reads 1.00.
    EXPECT_EQ(d.columns[2].initial.toText(), "1.00");
    EXPECT_TRUE(d.columns[2].updatable);
    EXPECT_FALSE(d.columns[3].updatable);
    EXPECT_TRUE(d.columns[3].initialToday);
    // Rows may be shorter than the column list: the first gives four values and the second two,
    // and the rest are filled with nulls.
    EXPECT_EQ(d.storedRows,
              QList<ValueList>({{1, "钉", 2.5, QDate(2024, 2, 29), {}, {}}, {2, {}, {}, {}, {}, {}}}));
    EXPECT_EQ(d.print.orientation, PrintSettings::Orientation::Landscape);
}

TEST(Definitions, AGridLaysItselfOut)
{
    const Definition d = parsed(saleLines);
    // Columns stand side by side in the order given: id takes 200 and cp_mc 800, so sl starts at
    // 1000. After sl (300) and je (400), gift starts at 1700.
    EXPECT_EQ(place(d, "sl"), QRect(1000, 0, 300, 96));
    EXPECT_EQ(place(d, "sl_t"), QRect(1000, 0, 300, 104));
    EXPECT_EQ(place(d, "gift"), QRect(1700, 0, 100, 96));
    // made has no width, so it stays a column of data without an element on the grid.
    EXPECT_EQ(d.element("made"), nullptr);
    EXPECT_EQ(d.element("sl_t")->band, Band::Header);
    EXPECT_EQ(d.element("cp_mc_t")->color.value, colors::rgb(192, 0, 1));
    // The two bands listed for the total of sl give two elements, the second with a number added
    // to its name. The band decides the range: the summary adds up all rows, trailer.1 those of
    // group 1.
    EXPECT_EQ(d.element("sl_sum")->expression, "sum(sl for all)");
    EXPECT_EQ(d.element("sl_sum2")->expression, "sum(sl for group 1)");
    EXPECT_EQ(d.element("cp_mc_sum")->kind, Element::Kind::Text);
    // The footer is 106 high because its text starts at y 10 and is 96 high.
    EXPECT_EQ(QList({d.headerHeight, d.detailHeight, d.summaryHeight, d.footerHeight,
                     d.groups[0].headerHeight, d.groups[0].trailerHeight}),
              QList({104, 96, 96, 106, 0, 96}));
    // The rectangle is declared last and yet comes first in the list.
    EXPECT_EQ(d.elements.front().name, "frame");
    // The line gives no y2, so it takes y and runs level.
    EXPECT_EQ(d.element("rule")->y2, 7);
}

TEST(Definitions, ColumnsLookAndEditAsTheirTypeSuggests)
{
    const Definition d = parsed(saleLines);
    const Element &amount = *d.element("sl");
    EXPECT_EQ(amount.format, "#,##0.00");
    EXPECT_EQ(amount.protect.expression, "id > 1");
    // A size of 12 is stored as a negative height.
    EXPECT_EQ(amount.font.height.value, -12);
    EXPECT_EQ(d.element("cp_mc")->edit.limit, 60);
    // The number 0 in the JSON becomes the text "0".
    EXPECT_EQ(d.element("gift")->edit.off, "0");
    // The drop-down names only the column to display, and that one then serves as the data column
    // as well, in lower case.
    EXPECT_EQ(d.element("unit")->edit.dataColumn, "name");

    using enum Alignment;
    // Tab order rises in tens over the columns that can be edited; the identity id and the
    // computed je get 0. Numbers stand to the right, but unit stands to the left although it is a
    // long, because it is shown through a drop-down.
    for (const auto &[name, tab, alignment] : {std::tuple("id", 0, Right),
                                               {"cp_mc", 10, Left},
                                               {"sl", 20, Right},
                                               {"je", 0, Right},
                                               {"gift", 30, Center},
                                               {"unit", 40, Left}}) {
        EXPECT_EQ(d.element(name)->tabOrder, tab) << name;
        EXPECT_EQ(d.element(name)->alignment, alignment) << name;
    }
}

TEST(Definitions, AFormFlowsDownWithCaptionsToTheLeft)
{
    const Definition d = parsed(R"({"style": "freeform", "order": ["name", "phone"], "columns": [
        {"name": "note", "title": "备注说明文字", "width": 1500, "height": 300},
        {"name": "phone", "title": "电话", "x": 1400, "width": 500},
        {"name": "name", "title": "名称", "width": 600},
        {"name": "hidden", "title": "隐藏", "width": 600, "visible": false},
        {"name": "last", "width": 600}]})");
    const QRect name = place(d, "name"), note = place(d, "note"), caption = place(d, "note_t");
    // "order" puts name and phone first, and the x given to phone keeps it on the same line as
    // name.
    EXPECT_EQ(place(d, "phone").y(), name.y());
    EXPECT_EQ(note.x(), name.x());
    EXPECT_GT(note.y(), name.bottom());
    // The hidden column lies between note and last, so equal gaps show that it takes up no room.
    EXPECT_EQ(place(d, "last").y() - note.bottom(), note.y() - name.bottom());
    EXPECT_GT(d.detailHeight, place(d, "last").bottom());
    // The caption has six characters, for which at least 55 units each are expected, 330 in all.
    EXPECT_TRUE(caption.x() >= 0 && caption.right() < note.x() && caption.width() >= 6 * 55);
    EXPECT_EQ(d.element("name")->border, Border::Lowered);
    EXPECT_EQ(d.element("name")->tabOrder, 0);
    EXPECT_FALSE(d.element("hidden_t")->visible.value);
    // The captions lie beside their fields in the detail band, so no header is needed.
    EXPECT_EQ(d.headerHeight, 0);
}

TEST(Definitions, ErrorsNameFileAndField)
{
    // Each case pairs a faulty JSON with the place its message must name. A column goes by its
    // name where it has one and by its index otherwise, as in columns[0] for the bare 3. Text that
    // cannot be read as an object is reported by line instead: the first case breaks off on its
    // second line.
    const std::pair<QByteArray, QString> cases[] = {
        {"{\n\"style\": ", "第 2 行"},
        {"[]", "第 1 行"},
        {R"({"stile": "grid"})", "stile"},
        {R"({"style": "round"})", "style"},
        {R"({"like": "d_nothing"})", "like"},
        {R"({"columns": {}})", "columns"},
        {R"({"columns": [3]})", "columns[0]"},
        {R"({"columns": [{"name": "a"}, {"name": "A"}]})", "columns[A].name"},
        {R"({"columns": [{"name": "a", "type": "decimal"}]})", "columns[a].type"},
        {R"j({"columns": [{"name": "a", "type": "decimal(3,4)"}]})j", "columns[a].type"},
        {R"j({"columns": [{"name": "a", "type": "long(5,2)"}]})j", "columns[a].type"},
        {R"({"columns": [{"name": "a", "type": "long", "initial": "x"}]})", "columns[a].initial"},
        {R"({"columns": [{"name": "a", "title": "甲"}]})", "columns[a].title"},
        {R"({"columns": [{"name": "a", "width": 1e12}]})", "columns[a].width"},
        {R"({"columns": [{"name": "a", "width": 1, "font": {"bold": true}}]})", "columns[a].font.bold"},
        {R"({"columns": [{"name": "a", "width": 1, "color": "#12345"}]})", "columns[a].color"},
        {R"({"columns": [{"name": "a", "width": 1, "mask": "0", "codes": []}]})", "columns[a].codes"},
        {R"({"columns": [{"name": "a", "width": 1, "total": "trailer.1"}]})", "columns[a].total.band"},
        {R"({"columns": [{"name": "a"}], "objects": [{"name": "a", "text": ""}]})", "objects[a].name"},
        {R"({"columns": [{"name": "a"}], "table": "t"})", "table"},
        {R"({"columns": [{"name": "a"}], "rows": [[1, 2]]})", "rows[0]"},
        {R"({"select": "select :a, :b", "arguments": ["a"]})", "arguments"},
        {R"({"objects": [{"column": "a"}]})", "objects[0].column"},
    };
    for (const auto &[json, field] : cases) {
        QString error;
        EXPECT_FALSE(Definition::fromJson(json, "note.psr", &error)) << json.data();
        // The colon after the field makes the match exact, so a message about columns[a].type
        // cannot pass for one about columns[a].
        EXPECT_TRUE(error.startsWith("note.psr: " + field + ": ")) << qPrintable(error);
    }
}

TEST(Definitions, FilesAreReadAnewAndUnknownNamesAreNoError)
{
    const TempProgramFolder folder;
    // The stale text shows that load() clears the error: an unknown name gives no definition and
    // no error, unlike a file that exists but is faulty.
    QString error = "stale";
    for (const char *unknown : {"d_nothing", "", ".", "gone\\note.psr"}) {
        EXPECT_FALSE(Definition::load(unknown, &error));
        EXPECT_EQ(error, "");
    }

    // The file is stored in GBK and under another spelling than the one it is loaded by.
    ASSERT_TRUE(paths::writeFile(folder.path("Note.psr"),
                                 encodings::encode(QString(saleLines), encodings::Encoding::Gbk)));
    const auto loaded = Definition::load(".\\note.PSR", &error);
    ASSERT_TRUE(loaded) << qPrintable(error);
    EXPECT_EQ(loaded->element("sl_t")->text, "数量");

    // The same name now holds another content, so a result kept from the first load would show up
    // here.
    ASSERT_TRUE(paths::writeFile(folder.path("Note.psr"), R"({"header": true})"));
    EXPECT_FALSE(Definition::load(".\\note.PSR", &error));
    EXPECT_TRUE(error.contains("Note.psr: header")) << qPrintable(error);
    // A stored file that is no text is refused at its first bad byte, never read with replacements.
    ASSERT_TRUE(paths::writeFile(folder.path("Note.psr"), "{\n \"title\": \"Caf\xE9\"}"));
    EXPECT_FALSE(Definition::load(".\\note.PSR", &error));
    // The bad byte follows fourteen characters of the second line, the leading space included,
    // hence character 15.
    EXPECT_TRUE(error.contains("Note.psr: 第 2 行第 15 个字符: 字节 0xE9 不是 UTF-8 或 GB18030 编码的文字"))
        << qPrintable(error);
}

TEST(Definitions, OneCanBeLikeAnother)
{
    const Definition d =
        parsed(R"({"like": "D_Test_Like_Base", "sort": null, "font": {"size": 11}, "columns": [
        {"name": "code", "remove": true}, {"name": "NAME", "width": 900}, {"name": "note", "width": 100}]})");
    // code is removed from the inherited columns, which leaves name as the first and the added
    // note as the second.
    EXPECT_EQ(d.columnNumber("note"), 2);
    EXPECT_EQ(place(d, "name_t"), QRect(0, 0, 900, 104));
    EXPECT_EQ(d.element("name")->font.face, "黑体");
    // Only the font size is overridden; the face above still comes from the base.
    EXPECT_EQ(d.element("name")->font.height.value, -11);
    // A null takes the inherited sort away. The base itself keeps its own, as the last check
    // shows.
    EXPECT_EQ(d.sort, "");
    EXPECT_EQ(Definition::load("D_TEST_LIKE_BASE")->sort, "code A");
}

// Somewhere in the tree, replaces a value or drops it.
QJsonValue mutated(const QJsonValue &json, QRandomGenerator &random)
{
    static const QJsonArray oddities =
        QJsonDocument::fromJson(
            R"([null, true, -1, 0, 100000, 1e300, 0.5, "", "id", "sl_t", "trailer.9", "column",
                                    "99999999999999999999999999999999999", [], [[]], {}, {"name": "sl"}])")
            .array();
    QJsonObject object = json.toObject();
    QJsonArray array = json.toArray();
    // A value that is neither a filled object nor a filled array has nothing to descend into and
    // is always replaced. A filled one is replaced whole one time in eight, otherwise the change
    // goes deeper.
    if ((object.isEmpty() && array.isEmpty()) || random.bounded(8) == 0)
        return oddities[random.bounded(oddities.size())];
    if (json.isArray()) {
        const auto index = random.bounded(array.size());
        array[index] = mutated(array.at(index), random);
        return array;
    }
    // Half of the time the way leads straight into the columns; a plain draw among the keys of the
    // whole document would seldom get there.
    const bool descends = object.contains("columns") && random.bounded(2) == 0;
    const QString key = descends ? "columns" : object.keys()[random.bounded(object.size())];
    object[key] = mutated(object.value(key), random);
    return object;
}

TEST(DefinitionFuzz, DamagedDefinitionsAreReadOrRefusedWithAReason)
{
    QString error;
    // The sample ends with its closing brace, so each shorter piece, the empty one included, is
    // incomplete JSON and must be refused.
    for (qsizetype length = 0; length < saleLines.size(); ++length)
        ASSERT_FALSE(Definition::fromJson(saleLines.left(length), "cut", &error));

    // The fixed seed gives the same documents on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        QJsonObject document = QJsonDocument::fromJson(saleLines).object();
        document["style"] = round % 2 ? "freeform" : "grid";
        // The upper bound is excluded, so there are one or two changes. If a change replaces the
        // whole document by something that is no object, toObject() falls back to the document as
        // it was.
        for (int changes = random.bounded(1, 3); changes > 0; --changes)
            document = mutated(document, random).toObject(document);
        error.clear();
        const bool read =
            Definition::fromJson(QJsonDocument(document).toJson(), "changed", &error).has_value();
        // A definition without an error or an error without a definition: both at once, or
        // neither, is a failure.
        ASSERT_EQ(read, error.isEmpty());
        accepted += read;
    }
    // More than a tenth of the 4000 rounds must still be read, otherwise the test would exercise
    // little but refusals.
    EXPECT_GT(accepted, 400);
}

} // namespace
