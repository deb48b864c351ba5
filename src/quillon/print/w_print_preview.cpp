#include "quillon/print/w_print_preview.h"

#include "platform/report/fonts.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/print_preview.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/plain_look.h"

REGISTER_WINDOW(w_print_preview);

using units::make;

namespace {

// Layout units inside the window's frame.
constexpr QSize leastSize(2884, 696);
constexpr QPoint copyPosition(41, 316);
constexpr int bottomGap = 36;

constexpr int leastFontZoom = 50, greatestFontZoom = 999, fontZoomStep = 5;

} // namespace

w_print_preview::w_print_preview() : Window(Kind::Popup)
{
    setIcon("AppIcon!");
    setOuterSize(3995, 1796);
    setMinimumSize(units::toPixelsX(leastSize.width()), units::toPixelsY(leastSize.height()));
    setOpensMaximized(true);
    makeCopy();
    makeZoomControls();
    makeMarginControls();
    makeCommands();
}

void w_print_preview::makeCopy()
{
    dw_print = make<dw_keysearch>({copyPosition, QSize(2816, 1308)}, this);
    events::add(dw_print, "ue_set_page",
                [this] { em_page->setText(dw_print->evaluate("page() + '/' + pagecount()").toText()); });
    events::add(dw_print, "ue_setting", [this] { choosePagesAndCopies(); });
    dw_print->onRowFocusChanged.extend([this](int) { ue_set_page(); });
    dw_print->onScrolled.extend([this] { ue_set_page(); });
}

void w_print_preview::makeZoomControls()
{
    make<GroupBox>({0, 4, 352, 156}, this, "显示比例");
    ddlb_pre =
        make<DropDownList>({18, 64, 320, 320}, this,
                           QStringList{"500%", "200%", "150%", "125%", "100%", "75%", "50%", "25%", "10%"});
    ddlb_pre->allowTyping();
    ddlb_pre->setText("100%");
    ddlb_pre->onModified.replace([this] { applyViewZoom(); });

    make<GroupBox>({357, 4, 352, 156}, this, "字体缩放");
    em_font = make<MaskedEdit>({375, 64, 320, 84}, this, "100", "###");
    em_font->setAlignment(Qt::AlignCenter);
    em_font->onModified.replace([this] { applyFontZoom(); });
    cb_font_1 = make<Button>({384, 72, 69, 68}, this, "<");
    cb_font_2 = make<Button>({613, 72, 73, 68}, this, ">");
    cb_font_1->onClicked.replace([this] { stepFontZoom(-fontZoomStep); });
    cb_font_2->onClicked.replace([this] { stepFontZoom(fontZoomStep); });

    make<GroupBox>({713, 4, 343, 156}, this, "页号");
    em_page = make<MaskedEdit>({727, 64, 320, 80}, this, "1/99");
    em_page->setReadOnly(true);
    em_page->setAlignment(Qt::AlignCenter);
    em_page->setTextColor(colors::rgb(0, 0, 255));
}

void w_print_preview::makeMarginControls()
{
    make<GroupBox>({1060, 4, 1719, 156}, this, "页边距（厘米）");
    const auto field = [this](const QString &label, int labelX, int x, const QString &mask) {
        make<Label>({labelX, 76, 64, 52}, this, label)->setEnabled(false);
        auto *edit = make<MaskedEdit>({x, 68, 219, 72}, this, "68", mask);
        edit->setEnabled(false); // of no effect while cb_apply is hidden
        if (!mask.isEmpty())
            edit->setSpin(Decimal::fromUnits(1, 2), 0);
        return edit;
    };
    em_up = field("上", 1069, 1129, {});
    em_down = field("下", 1362, 1431, "###.00");
    em_left = field("左", 1655, 1714, "#####.00");
    em_right = field("右", 1943, 1998, "#####.00");

    cbx_rule = make<CheckBox>({2240, 68, 320, 72}, this, "显示标尺", true);
    cbx_rule->setTextColor(colors::rgb(0, 0, 128));
    cbx_rule->onClicked.replace([this] { dw_print->preview().setRulers(cbx_rule->isChecked()); });
    cb_apply = make<Button>({2560, 56, 197, 76}, this, "应用");
    cb_apply->hide();
    cb_apply->onClicked.replace([this] { applyMargins(); });
}

void w_print_preview::makeCommands()
{
    const auto command = [this](const QString &text, int x, int width, std::function<void()> action) {
        auto *button = make<Button>({x, 176, width, 84}, this, text);
        button->onClicked.replace(std::move(action));
        return button;
    };
    cb_first = command("首页", 5, 197, [this] { dw_print->scrollToRow(0); });
    cb_prior = command("上页", 201, 197, [this] { dw_print->scrollPages(-1); });
    cb_next = command("下页", 398, 197, [this] { dw_print->scrollPages(1); });
    cb_last = command("末页", 594, 197, [this] { dw_print->scrollToRow(dw_print->rowCount() + 1); });
    cb_print = command("打印", 791, 197, [this] {
        if (!m_held.holds("ue_print"))
            return;
        dw_print->ue_print();
        ue_set_page(); // the set-up dialog may have chosen other paper
    });
    cb_option = command("打印设置", 1001, 274, [] {});
    cb_option->setEnabled(false); // it has no command; ue_setting is raised by name
    cb_1 = command("去除彩色", 1294, 288, [this] { removeColors(); });
    cb_exit = command("关闭", 1605, 197, [this] { close(); });

    const auto turning = [this](const QString &text, const QRect &where, PrintSettings::Orientation way) {
        auto *button = make<RadioButton>(where, this, text);
        button->setFont(fonts::standard(10));
        button->onClicked.replace([this, way] {
            dw_print->modifyDefinition().print.orientation = way;
            showPages();
        });
        return button;
    };
    rb_1 = turning("正向打印", {1861, 172, 375, 92}, PrintSettings::Orientation::Portrait);
    rb_2 = turning("横向打印", {2258, 172, 457, 92}, PrintSettings::Orientation::Landscape);
    st_printHint = make<Label>({2866, 194, 930, 48}, this, "请先点“去除彩色”按钮，再打印。");
    st_printHint->setTextColor(colors::rgb(255, 0, 0));
}

void w_print_preview::opened()
{
    copyList();
    closeEarlierPreviews();
    dw_print->applySort();
    showPages();
    setWindowTitle(dw_print->definition().print.documentName + "  预览");
    for (Button *button : {cb_print, cb_first, cb_last, cb_prior, cb_next})
        button->setEnabled(dw_print->rowCount() > 0);
    // A role that may preview and not print sees the pages only.
    m_held = function_rights::of(this);
    cb_print->setVisible(m_held.holds("ue_print"));
    st_printHint->setVisible(m_held.holds("ue_print"));
}

void w_print_preview::copyList()
{
    if (RowStore *const *list = parameter().get<RowStore *>(); list && *list)
        dw_print->cloneFrom(**list);
}

void w_print_preview::closeEarlierPreviews()
{
    for (Window *window : windows::all()) {
        if (window != this && window != opener() && qobject_cast<w_print_preview *>(window))
            window->close();
    }
}

void w_print_preview::resized(int, int)
{
    events::post(this, "ue_check");
}

void w_print_preview::ue_check()
{
    const QSize inside = units::geometry(this).size();
    units::resize(dw_print, inside.width() - copyPosition.x(),
                  inside.height() - copyPosition.y() - bottomGap);
}

void w_print_preview::ue_set_page()
{
    events::trigger(dw_print, "ue_set_page");
}

void w_print_preview::showPages()
{
    dw_print->setPreview(true);
    dw_print->preview().setRulers(true);
    ue_set_page();
}

void w_print_preview::applyViewZoom()
{
    if (const int percent = ddlb_pre->text().section('%', 0, 0).toInt(); percent > 0)
        dw_print->preview().setZoom(percent);
}

void w_print_preview::stepFontZoom(int step)
{
    const int percent = em_font->text().isEmpty() ? 100 : em_font->text().toInt();
    em_font->setText(QString::number(std::min(percent + step, greatestFontZoom)));
    em_font->onModified();
}

void w_print_preview::applyFontZoom()
{
    int percent = em_font->text().isEmpty() ? 100 : em_font->text().toInt();
    if (percent < leastFontZoom) {
        percent = leastFontZoom;
        em_font->setText(QString::number(percent));
    }
    dw_print->modifyDefinition().print.zoom = percent;
}

// The fields count hundredths of a centimetre, which makes their 68 about the usual margin.
void w_print_preview::applyMargins()
{
    const auto margin = [](const MaskedEdit *field, double perMillimetre) {
        return int(std::clamp(field->text().toDouble(), 0.0, 9999.0) / 10 * perMillimetre);
    };
    PrintSettings &print = dw_print->modifyDefinition().print;
    print.marginLeft = margin(em_left, units::perMillimetreX);
    print.marginRight = margin(em_right, units::perMillimetreX);
    print.marginTop = margin(em_up, units::perMillimetreY);
    print.marginBottom = margin(em_down, units::perMillimetreY);
}

void w_print_preview::removeColors()
{
    if (dw_print->rowCount() < 1)
        return;
    plain_look::removeColors(*dw_print, plain_look::Hidden::Collapse);
    dialogs::message("提示", "完成");
}

void w_print_preview::choosePagesAndCopies()
{
    const Parcel answer = windows::open("w_print_setup", Parcel::of<DataView *>(dw_print), this).result;
    const QStringList fields = answer.text().split('&');
    if (fields.size() != 3)
        return;
    const QString range = fields[0] == "3" ? QString::number(dw_print->preview().page()) : fields[1];
    PrintSettings &print = dw_print->modifyDefinition().print;
    print.pageRange = range;
    print.copies = fields[2].toInt();
}

#include "moc_w_print_preview.cpp"
