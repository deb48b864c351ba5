#pragma once

#include "platform/data/definition.h"
#include "platform/data/json_fields.h"

#include <QRect>

namespace definition_json {

// Makes the elements and bands of a definition whose columns and groups are known: the shown columns with
// their titles and totals, the further objects, and the band heights that they need.
class Layout
{
public:
    Layout(JsonFields &fields, Definition &definition);

    // `entry` holds the fields of a "columns" entry that are not about the data.
    void addColumn(const QString &name, JsonFields entry);
    void addObject(JsonFields fields);
    void finish();

    // Leaves room to the left of a free form's fields for this caption.
    void reserveCaption(const QString &text);

private:
    bool isForm() const { return m_definition.style == Definition::Style::FreeForm; }
    void readBands(JsonFields &fields);
    Element plainElement(Element::Kind kind) const;
    Element fieldFor(const Column *column, const JsonFields &entry) const;
    void place(Element &field, const JsonFields &entry) const;
    void advancePast(const Element &field);
    void addTitle(const Element &field, JsonFields fields);
    void addTotal(const Element &field, JsonFields fields, int number);
    void add(Element element, const JsonFields &origin);
    void fitBand(int &height, Band band, int group = 0) const;

    Definition &m_definition;
    JsonFields m_columnDefaults;
    JsonFields m_titleDefaults;
    FontSpec m_font;
    bool m_editable = false;
    int m_titleY = 0;
    int m_lastTab = 0;

    int m_captionRoom = 0;
    std::optional<int> m_firstX; // of a free form's first field
    QRect m_previous;            // the last field that took up room
    int m_lineBottom = 0;
};

// The height of a band until it is given or fitted.
constexpr int unsetHeight = -1;

} // namespace definition_json
