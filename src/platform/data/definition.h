#pragma once

#include "platform/core/colors.h"
#include "platform/core/value.h"

#include <QStringList>

#include <functional>
#include <vector>

class Transaction;

// A property that is fixed or, when it has an expression, computed for each row.
template <class T>
struct PerRow {
    T value{};
    QString expression;

    PerRow() = default;
    PerRow(T fixed) : value(fixed) {}
    PerRow(T fallback, QString perRow) : value(fallback), expression(std::move(perRow)) {}
    operator T() const { return value; }
};

enum class ColumnType { Char, Long, Number, Decimal, Date, Time, DateTime };

// One column of the result set. Its appearance is the Element of the same name.
struct Column {
    QString name;
    ColumnType type = ColumnType::Char;
    int size = 0;      // characters of a Char (0: no limit), fraction digits of a Decimal
    int precision = 0; // all digits of a Decimal, as its table declares them (0: as many as a Decimal holds)
    QString dbName;    // "table.column" or "column"
    Value initial;
    bool initialToday = false;
    bool updatable = false;
    bool key = false;
    bool identity = false;
    bool identifying = false; // tells apart the records of one name, as a product's size does
    QString validation;       // a condition in which gettext() is the typed text
    QString validationMessage;
    QString codec; // the name of a ColumnCodec, or empty
    // A text that keeps its line breaks: one that an edit of several lines shows, or one declared so. It
    // follows the layout.
    bool multiLine = false;
    // Declared to keep its line breaks whatever edit shows it, as a caption that stands over two lines.
    bool keepsLines = false;

    Value::Type valueType() const;
    // Whether the column goes by the name, whatever the case of its letters.
    bool isNamed(QAnyStringView text) const;
    // "char(20)", "long", "number", "decimal(2)", "decimal(15,2)", "date", "time", "datetime"
    QString typeName() const;
};

// Turns a column's values at the database boundary. Giving nothing fails the retrieve or the write.
struct ColumnCodec {
    std::function<std::optional<Value>(const Value &)> encode;
    std::function<std::optional<Value>(const Value &)> decode;

    static void add(const QString &name, ColumnCodec codec);
    static const ColumnCodec *find(const QString &name);
};

// How a column is shown and edited.
struct EditStyle {
    enum class Kind { Edit, Mask, CheckBox, RadioButtons, CodeList, DropDown };
    struct Code {
        QString display;
        QString data;
    };

    Kind kind = Kind::Edit;
    int limit = 0;
    bool password = false;
    bool multiLine = false;
    bool displayOnly = false;
    bool emptyIsNull = false;
    QString mask;
    QString label; // of a check box
    QString on = "1";
    QString off = "0";
    QList<Code> codes;      // of radio buttons and code lists
    bool allowEdit = false; // a list that also takes typed text
    bool alwaysShowArrow = false;
    QString list; // a drop-down's definition
    QString displayColumn;
    QString dataColumn;
    bool autoRetrieve = true;
    int listWidthPercent = 100;
    int listLines = 8;
};

enum class Band { Header, GroupHeader, Detail, GroupTrailer, Summary, Footer, Foreground };
enum class Alignment { Left, Right, Center }; // stored layouts hold these as 0, 1, 2
enum class Border { None, Box, Underline, Lowered, Raised };

struct FontSpec {
    QString face = "宋体";
    PerRow<int> height = -9; // negative: points; positive: layout units
    PerRow<int> weight = 400;
    bool italic = false;
    bool underline = false;
};

// One object of a layout. Positions are layout units within the band.
struct Element {
    enum class Kind { Column, Text, Computed, Line, Rectangle, Picture, Button };

    Kind kind = Kind::Text;
    QString name;
    QString tag;
    Band band = Band::Detail;
    int group = 0; // of a group header or trailer, from 1
    int x = 0, y = 0, width = 0, height = 0;
    int x2 = 0, y2 = 0; // a line runs from (x, y) to here
    int penWidth = 0;   // of a line, in layout units; 0 is one pixel of a screen, also on paper
    PerRow<bool> visible = true;
    PerRow<bool> protect = false;
    PerRow<ColorCode> color = colors::black;
    PerRow<ColorCode> background = colors::transparent;
    FontSpec font;
    Border border = Border::None;
    Alignment alignment = Alignment::Left;
    QString format;
    int tabOrder = 0; // 0: the cursor never goes there
    bool handPointer = false;
    // Of a text of the header or the footer that marks the document on paper, such as its number: drawn on
    // every sheet of a print continued across, also on those that it does not reach.
    bool everySheet = false;
    QString tip;
    // Query markup of a list: a heading's link marks its column for a query panel, and its target holds
    // the default; a column's link names what the condition filters on.
    QString link;
    QString linkTarget;

    QString text;       // of a text or button
    QString expression; // of a computed field; of a picture, its name for each row
    QString picture;
    QString column;    // the column shown, when it is not the element's own name
    int rowOffset = 0; // with several rows across: 0 for the first place, 1 for the second ...
    EditStyle edit;
};

struct Group {
    QStringList by;
    int headerHeight = 0;
    int trailerHeight = 0;
    bool newPage = false;
};

struct PrintSettings {
    enum class Orientation { Default, Landscape, Portrait }; // stored as 0, 1, 2
    enum class Pages { All, Even, Odd };
    static constexpr int a4 = 9;
    static constexpr int customPaper = 256;

    QString documentName;
    QString printer;                          // empty: the printer of the run
    int paperSize = 0;                        // 0: the paper of the run
    double customWidth = 0, customLength = 0; // millimetres
    Orientation orientation = Orientation::Default;
    int marginLeft = 110, marginRight = 110, marginTop = 96, marginBottom = 96; // layout units
    int zoom = 100;                                                             // of the content, per cent
    int rowsPerPage = 0;                                                        // 0: as many as fit
    QString pageRange;                                                          // "1,3,5-12"; empty for all
    Pages pages = Pages::All;
    int copies = 1;
    bool collate = true;
};

// What a list, form or report holds and looks like. The JSON form is described in docs/definitions.md.
// Names are kept in lower case and looked up ignoring case.
struct Definition {
    enum class Style { Grid, Tabular, FreeForm, Across };

    QString name;
    Style style = Style::Grid;
    int rowsAcross = 1;

    QString select;        // with ":name" arguments; empty for an external source
    QStringList arguments; // in the order of retrieve()
    std::vector<Column> columns;
    QList<ValueList> storedRows;
    QString updateTable;
    QString sort;
    QString filter;
    std::vector<Group> groups;

    std::vector<Element> elements; // in painting order
    int headerHeight = 0, detailHeight = 0, summaryHeight = 0, footerHeight = 0;
    ColorCode background = colors::white;
    ColorCode headerColor = colors::transparent;
    PerRow<ColorCode> detailColor = colors::transparent;
    ColorCode summaryColor = colors::transparent;
    ColorCode footerColor = colors::transparent;
    ColorCode gridLineColor = colors::rgb(208, 215, 224);
    bool readOnly = false;
    PrintSettings print;

    int columnNumber(QAnyStringView name) const; // from 1; 0 for none
    const Element *element(const QString &name) const;
    // Marks as multi-line each column that keeps its lines or that a multi-line edit shows, and no other.
    void markMultiLineColumns();
    Element *element(const QString &name);

    // A compiled-in definition by name, or a file by path. An unknown name gives nothing and no error; a
    // malformed one gives an error that names the file and the field.
    static std::optional<Definition> load(const QString &nameOrPath, QString *error = nullptr);
    static std::optional<Definition> fromJson(const QByteArray &json, const QString &origin, QString *error);
    // A plain grid over the columns of a SELECT.
    static std::optional<Definition> fromSelect(Transaction &db, const QString &select, QString *error);
};
