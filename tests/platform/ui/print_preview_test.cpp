/*
 * Checks how a DataView behaves in print preview, where it moves by printed pages. The fixture
 * fills the view with 100 numbered rows, shows it and then turns preview on. Its onScrolled
 * handler stores the page indicator in reported, while indicator() asks the view afresh, so the
 * tests can tell a page that was announced from one that is merely current. The figures rest on 42
 * rows to a page: page 2 starts at row 43 and page 3 at row 85.
 */
#include "platform/ui/print_preview.h"

#include "platform/ui/data_view.h"
#include "support/numbered_list.h"
#include "support/widgets.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class PreviewMode : public testing::Test
{
protected:
    PreviewMode()
    {
        fillNumberedList(view, 100);
        view.resize(900, 600);
        widgets::show(&view);
        view.setPreview(true);
        view.onScrolled.extend([this] { reported = indicator(); });
    }

    QString indicator() const { return view.evaluate("page() + '/' + pagecount()").toText(); }

    // Declared ahead of view, so it outlives the view whose handler writes to it.
    QString reported;
    DataView view;
};

TEST_F(PreviewMode, turnsPrintedPages)
{
    EXPECT_EQ(indicator(), "1/3");
    EXPECT_EQ(view.scrollPages(1), 43);
    EXPECT_EQ(view.lastVisibleRow(), 84);
    EXPECT_EQ(reported, "2/3");
    EXPECT_EQ(view.evaluate("page()", 85).toInteger(), 3);
    view.scrollToRow(9999999);
    // A row past the end lands on the last page, and with no page after it the view stays at that
    // page's first row.
    EXPECT_EQ(view.scrollPages(1), 85);
    widgets::focus(&view);
    widgets::press(Qt::Key_Home);
    EXPECT_EQ(reported, "1/3");
    view.preview().verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(reported, "3/3");
}

TEST_F(PreviewMode, followsTheStoreButNotTheViewZoom)
{
    view.scrollToRow(100);
    view.preview().setZoom(500);
    widgets::settle();
    EXPECT_EQ(indicator(), "3/3");
    // The print zoom changes the page count, from 3 to 2, where the preview's own zoom of 500 left
    // it alone.
    view.modifyDefinition().print.zoom = 50;
    EXPECT_EQ(indicator(), "2/2");
    view.setFilter("amount < 5");
    widgets::settle();
    EXPECT_EQ(reported, "1/1");
}

TEST_F(PreviewMode, takesNoInputUntilItIsLeft)
{
    view.modify("name").tabOrder = 10;
    widgets::focus(&view);
    widgets::type("x");
    EXPECT_FALSE(view.hasPendingText());
    view.setPreview(false);
    EXPECT_EQ(indicator(), "1/1");
    widgets::type("x");
    EXPECT_TRUE(view.hasPendingText());
}

TEST_F(PreviewMode, paintsThePageBesideItsRulers)
{
    // Gives the topmost line with a strongly blue pixel; 0 means that none was found, so plain
    // must be above 0 before the shift is measured.
    const auto firstBlue = [this] {
        const QImage image = view.grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 100)
                    return y;
            }
        }
        return 0;
    };
    const int plain = firstBlue();
    EXPECT_GT(plain, 0);
    view.preview().setRulers(true);
    EXPECT_EQ(firstBlue(), plain + 20);
    widgets::screenshot(&view, "preview");
}

} // namespace
