/*
 * Shows one tip at a time from a fixed table, with buttons and page keys to step through it. The
 * ring holds only the number; wf_tips() turns it into a title and a text from the lists that
 * fillTips() prepares. Opening fills the lists, restores the stored number and shows that tip, in
 * this order, and closing stores the number again for the next window.
 */
#include "quillon/controls/w_tips1.h"

#include "context/context.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls.h"

REGISTER_WINDOW(w_tips1);

namespace {

// A {N} in the text is replaced when the window opens; the title is shown as it stands.
struct Tip {
    const char *title;
    const char *text;
};

// clang-format off
constexpr Tip tips[] = {
    {"您的选择是明智的", "谢谢您选择了{N}，如果您想了解更多关于{N}的有关信息和使用技巧，请选择下一个。"},
    {"自动记忆功能", "国内唯一一款具备自动记忆功能的软件,{N}能记忆用户输入的公司名称、开户行、账户、用途和最近使用票据等避免用户重复输入，大大提高了工作效率"},
    {"精确打印", "{N}提供了简易、方便的打印调整功能，是国内唯一一款可以在预览状态下进行格式调整的优秀工具软件，它真正实现了所见即所得。不同的票据可以设置不同的打印格式，一经设定以后无须再改。"},
    {"丰富的图形功能", "{N}提供了丰富的图形功能，可以直观、准确、科学地反映业务状况。在统计报表中，可以分别采用线型图、区域图、饼形图、直方图等形式显示统计数据，并且这些图形分别支持二维和三维显示方式。"},
    {"方便灵活", "相同的任务可在不同的环境下完成，这样在很大程度上提供了系统的灵活性。所有的业务既可以在系统菜单中完成，也可以在系统导航器中完成，还可以在相关业务操作环境中完成。"},
    {"方便灵活", "您不用刻意去了解{N}的操作步骤，只要根据您的业务需要来执行日常处理，就可以顺利地运行{N}。"},
    {"自定义报表功能", ""},
    {"自由的报表编辑功能", ""},
    {"自定义查询和过滤功能", "具有强大的自定义查询和过滤功能，帮助您在大量的数据资料中迅速、便捷地查找所需信息。查询功能覆盖词组查询、条件查询、复合条件查询等多项功能，灵活方便，查询速度快。您可以根据自己的需要，对查询条件进行定义并将查询条件保存下来，供下次查询时使用。"},
};
// clang-format on
constexpr ColorCode blue = colors::rgb(0, 0, 255);
constexpr ColorCode paper = colors::rgb(255, 251, 240);

} // namespace

// The ring takes its size from the table, so an added tip is counted without further change.
w_tips1::w_tips1() : m_ring(int(std::size(tips)))
{
    setOuterSize(1797, 1016);
    setWindowTitle("欢迎使用");

    auto *gb_1 = units::make<GroupBox>({46, 72, 1312, 724}, this);
    auto *st_1 = units::make<Panel>({64, 112, 1271, 664}, this);
    st_1->setBordered(true);
    st_1->setBackground(paper);
    auto *p_1 = units::make<Picture>({96, 144, 215, 176}, this, "pict\\提示.gif");

    st_title = units::make<Label>({443, 200, 827, 76}, this, "提示");
    st_title->setFont(fonts::font("楷体_GB2312", -11, 400, false, true));
    st_title->setTextColor(blue);
    st_title->setBackground(paper);
    st_2 = units::make<Label>({46, 16, 1294, 68}, this, "欢迎使用");
    st_2->setTextColor(blue);
    // This text stands only until opened() shows the stored tip.
    st_tips = units::make<Label>({329, 284, 955, 392}, this,
                                 "　　谢谢您的选择，如果您想了解更多有关信息和使用技巧，请选择下一个。");
    st_tips->setFont(fonts::font("Arial", -9));
    st_tips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    st_tips->setTextColor(colors::rgb(0, 128, 128));
    st_tips->setBackground(paper);
    st_tips->setCursor(Qt::WhatsThisCursor);
    cbx_1 = units::make<CheckBox>({46, 804, 1029, 68}, this, "下一次启动本系统时，显示本窗口(&A)", true);

    cb_close = units::make<Button>({1413, 104, 329, 100}, this, "退出");
    cb_close->setToolTip("退出当前窗口");
    cb_next = units::make<Button>({1408, 232, 329, 100}, this, "下一个(&N)");
    cb_last = units::make<Button>({1408, 368, 329, 100}, this, "上一个(&P)");
    cb_close->onClicked.replace([this] { close(); });
    cb_next->onClicked.replace([this] {
        m_ring.next();
        wf_tips();
    });
    cb_last->onClicked.replace([this] {
        m_ring.previous();
        wf_tips();
    });
    setCancelButton(cb_close);
    setTabSequence({gb_1, cb_close, cb_next, cb_last, cbx_1});
    // The order matters: the panel goes to the bottom first and the group box then below it. The
    // other way round, the group box would lie over the panel.
    st_1->lower();
    gb_1->lower();
    p_1->raise();
}

void w_tips1::opened()
{
    w_center::opened();
    st_2->setText("欢迎使用" + context().gs_msgname);
    fillTips();
    // Has to come before wf_tips(), because the ring starts at 0, which is no tip and would show
    // empty texts.
    m_ring.moveToStored();
    wf_tips();
}

// N stands for the product's name in brackets.
// N stands for the product's name in brackets.
void w_tips1::fillTips()
{
    const QString n = "［" + context().gs_msgname + "］";
    // Emptied first, so that a second call does not append the tips again and leave the lists
    // longer than the ring.
    is_title.clear();
    is_tips.clear();
    for (const Tip &tip : tips) {
        is_title << tip.title;
        // Texts without {N} pass unchanged, as do the two empty ones.
        is_tips << QString(tip.text).replace("{N}", n);
    }
}

void w_tips1::wf_tips()
{
    const int number = m_ring.number();
    // The ring counts from 1 and the lists from 0, so tip 9 is at index 8. value() gives an empty
    // string for an index outside the list.
    st_title->setText(is_title.value(number - 1));
    // Two full-width spaces indent the first line of the text.
    st_tips->setText(QString("　　") + is_tips.value(number - 1));
}

// Esc is left to the cancel button.
bool w_tips1::keyPressed(const KeyPress &key)
{
    // The keys click the buttons, so the ring is moved in the button handlers alone. Other keys
    // return false as not handled.
    if (key.key == Qt::Key_PageUp)
        cb_last->click();
    else if (key.key == Qt::Key_PageDown)
        cb_next->click();
    else
        return false;
    return true;
}

bool w_tips1::closeQuery()
{
    // Saves the number along with the tick, so a window that calls moveToStored() later begins at
    // this tip.
    m_ring.store(cbx_1->isChecked());
    return true;
}

#include "moc_w_tips1.cpp"
