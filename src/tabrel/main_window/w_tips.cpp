#include "tabrel/main_window/w_tips.h"

#include "context/context.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls.h"

REGISTER_WINDOW(w_tips);

namespace {

constexpr struct {
    const char *title;
    const char *text;
} tips[] = {
    {"第一步做什么？", "基础数据---本公司资料，填写本公司的单位名称和地址等信息。这些信息会出现在送货单中 "},
    {"第二步 开送货单", "开送货单，打印送货单，如果对送货单编码规则不满意，可以系统管理下面的系统参数中设置"},
    {"第三步 基础资料管理",
     "产品资料、客户资料可以在开单时录入，打印送货单后这些基础数据会自动保存。也可以在基出数据中录入。"},
};

constexpr ColorCode blue = colors::rgb(0, 0, 255);

bool isAdministrator()
{
    return context().gs_roleid == "0000";
}

} // namespace

w_tips::w_tips() : m_ring(int(std::size(tips)))
{
    setOuterSize(1797, 1036);
    setWindowTitle("欢迎使用");
    st_2 = units::make<Label>({46, 16, 1294, 68}, this);
    st_2->setTextColor(blue);
    makeCard();
    makeButtons();
    cbx_1 = units::make<CheckBox>({46, 828, 1290, 68}, this, "下一次启动本系统时，显示本窗口(&A)", true);
}

void w_tips::makeCard()
{
    auto *card = units::make<Panel>({46, 104, 1300, 692}, this);
    card->setBordered(true);
    card->setBackground(colors::rgb(255, 251, 240));
    units::make<Picture>({48, 44, 215, 176}, card, "提示.gif");

    st_title = units::make<Label>({300, 68, 950, 76}, card);
    st_title->setFont(fonts::font("宋体", -9, 400, false, true));
    st_title->setTextColor(blue);
    st_tips = units::make<Label>({300, 190, 950, 460}, card);
    st_tips->setFont(fonts::font("Arial", -9));
    st_tips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    st_tips->setTextColor(colors::rgb(0, 128, 128));
    st_tips->setCursor(Qt::WhatsThisCursor);
}

void w_tips::makeButtons()
{
    const auto addButton = [this](int y, const QString &text, std::function<void()> clicked) {
        auto *button = units::make<Button>({1380, y, 370, 100}, this, text);
        button->onClicked.replace(std::move(clicked));
        return button;
    };
    auto *cb_close = addButton(104, "退出", [this] { close(); });
    addButton(236, "上一个(&P)", [this] { wf_tips(m_ring.previous()); });
    addButton(368, "下一个(&N)", [this] { wf_tips(m_ring.next()); });
    addButton(500, "关闭", [this] { close(); });
    cb_menu = addButton(696, "menu", [] {
        if (isAdministrator())
            windows::open("w_menu_manager");
    });
    cb_menu->setVisible(isAdministrator());
    addButton(816, "导出", [] { windows::open("w_bill_export"); })->hide();
    cb_close->setToolTip("退出当前窗口");
    setCancelButton(cb_close);
}

void w_tips::opened()
{
    w_center::opened();
    st_2->setText("欢迎使用" + context().gs_msgname);
    wf_tips(m_ring.moveToStored());
}

void w_tips::wf_tips(int number)
{
    st_title->setText(tips[number - 1].title);
    st_tips->setText(QString("　　") + tips[number - 1].text);
}

// Esc is left to the cancel button.
bool w_tips::keyPressed(const KeyPress &key)
{
    if (key.key != Qt::Key_PageUp && key.key != Qt::Key_PageDown)
        return false;
    wf_tips(key.key == Qt::Key_PageUp ? m_ring.previous() : m_ring.next());
    return true;
}

bool w_tips::closeQuery()
{
    m_ring.store(cbx_1->isChecked());
    return true;
}

#include "moc_w_tips.cpp"
