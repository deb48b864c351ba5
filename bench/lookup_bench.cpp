/*
 * Times the second letter typed into a lookup field with 20,000 products to offer against the same
 * keystroke with 200. A Session opens its own window, types a first letter and checks that its
 * products were read. In each round typeFirstLetter() resets the field untimed, then
 * typeSecondLetter() sends the key and checks that the list was narrowed and painted.
 */
#include "platform/ui/geometry.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/edit/w_edit_base.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "ratio.h"
#include "support/shop.h"
#include "support/views.h"
#include "support/widgets.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

// An edit window whose one field looks up the first so many products, by code, name or initials.
class Session : public QObject
{
public:
    explicit Session(int products)
    {
        auto window = std::make_unique<w_edit_base>();
        window->setKind(Window::Kind::Main);
        window->dw_browse->setDefinition(views::definition(R"({"style": "freeform", "editable": true,
            "columns": [{"name": "cp", "title": "货品", "width": 900, "tag": "5"}]})"));
        window->dw_browse->insertRow();
        RowStore &rows =
            window->lookup->add({"cp", "cp_bm", "d_cp_list", "cp_unit", "cp_bm;cp_mc;memory_code"});
        // Has to come before the products are read, as it is what sets the two sessions apart.
        rows.setSelect(rows.select() + QString(" limit %1").arg(products));
        m_window = widgets::open(std::move(window));
        list().installEventFilter(this);
        widgets::type("l");
        // Products that the typed letter filters out were read as well, so both buffers count.
        bench::require(rows.rowCount() + rows.rowCount(Buffer::Filtered) == products, "reading the products");
    }

    void typeFirstLetter()
    {
        widgets::focus(m_window->dw_browse);
        // Selects what the last round left in the field, so that the letter replaces it.
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type("l");
    }

    void typeSecondLetter()
    {
        const int offered = list().rowCount();
        m_painted = false;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_S, {}, "s");
        QCoreApplication::sendEvent(m_window->dw_browse, &key);
        // Delivers the updates that the key has posted, so that the repainting falls within the
        // timed run.
        QCoreApplication::sendPostedEvents();
        // Of the initials only LJLS contains "ls", and one product in five has them, about 40
        // among 200.
        bench::require(m_painted && list().rowCount() > 8 && list().rowCount() < offered,
                       "narrowing the list");
    }

private:
    dw_keysearch &list() const { return m_window->lookup->list(); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        m_painted = m_painted || event->type() == QEvent::Paint;
        // The event goes on to the list, which is watched and not altered.
        return false;
    }

    w_edit_base *m_window;
    bool m_painted = false;
};

} // namespace

BENCH_RATIO(lookup, 4)
{
    Shop shop;
    // Declared after the shop, so the windows are gone before the shop is.
    const auto closeWindows = qScopeGuard(widgets::destroyWindows);
    shop.run("insert into cp_tbl (cp_bm, cp_mc, cp_gg, cp_unit, memory_code) "
             "select lpad(seq, 8, '0'), concat(elt(seq % 5 + 1, '六角螺栓', '铝合金角码', '镀锌钢管', "
             "'平垫片', '拉铆钉'), seq), "
             "'M8', '个', concat(elt(seq % 5 + 1, 'LJLS', 'LHJJM', 'DXGG', 'PDP', 'LMD'), seq) from "
             "seq_1_to_20000");
    Session many(20'000), few(200);
    const auto keystroke = [](Session &session) {
        return bench::Work{.run = [&session] { session.typeSecondLetter(); },
                           .prepare = [&session] { session.typeFirstLetter(); }};
    };
    return bench::times(keystroke(many), keystroke(few), 25);
}
