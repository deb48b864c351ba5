#include "quillon/sheets/lookup/w_fz_lb.h"

#include "context/context.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/record/record.h"
#include "quillon/util/memory_code.h"

REGISTER_WINDOW(w_fz_lb);

w_fz_lb::w_fz_lb()
    : sle_1(units::make<LineEdit>({320, 36, 1080, 96}, this)),
      dw_1(units::make<dw_keysearch>({40, 164, 1360, 1200}, this, "dddw_fz"))
{
    setWindowTitle("辅助资料");
    wf_setescexit(true);
    units::resize(this, 1860, 1400);
    units::make<Label>({40, 36, 270, 96}, this, "查找内容");

    const auto addButton = [this](int y, const QString &text, std::function<void()> action) {
        auto *button = units::make<Button>({1440, y, 380, 104}, this, text);
        button->onClicked.replace(std::move(action));
        return button;
    };
    setDefaultButton(addButton(32, "确定", [this] { choose(); }));
    addButton(164, "取消", [this] { close(); });
    addButton(360, "增加(&A)", [this] { addValue(); })->setToolTip("把输入的内容加入列表");
    addButton(492, "删除(&D)", [this] { deleteValue(); });

    sle_1->onEdited.replace([this] { narrow(); });
    sle_1->onKey.replace([this](const KeyPress &press) { return stepThroughList(press); });
    dw_1->setTransaction(&sqlca());
    dw_1->setScrollBars(false, true);
    dw_1->onRowFocusChanged.extend([this](int row) { dw_1->highlightOnly(row); });
    dw_1->onDoubleClicked.extend([this](const Hit &hit) {
        if (hit.row > 0)
            choose();
    });
}

void w_fz_lb::ue_postopen()
{
    if (const s_fz *list = parameter().get<s_fz>())
        m_list = *list;
    reload();
}

bool w_fz_lb::stepThroughList(const KeyPress &press)
{
    if (press.key != Qt::Key_Up && press.key != Qt::Key_Down)
        return false;
    record::move(*dw_1, press.key == Qt::Key_Up ? record::Step::Prior : record::Step::Next);
    return true;
}

void w_fz_lb::narrow()
{
    const QString text = sle_1->text().trimmed();
    const QString code = memory_code::searched(text);
    dw_1->setFilter(code.isEmpty() ? "fz_value like :typed"
                                   : "fz_value like :typed or memory_code like :code",
                    {{"typed", containing(text)}, {"code", containing(code)}});
    dw_1->scrollToRow(1);
    dw_1->highlightOnly(1);
}

void w_fz_lb::reload()
{
    dw_1->retrieve({m_list.bill_xh, m_list.col_en});
    narrow();
}

void w_fz_lb::choose()
{
    if (dw_1->currentRow() > 0)
        closeWith(dw_1->text(dw_1->currentRow(), "fz_value"));
}

void w_fz_lb::addValue()
{
    const QString value = sle_1->text().trimmed();
    sle_1->setFocus();
    if (value.isEmpty()) {
        dialogs::message("提示", "请先输入要增加的内容");
    } else if (value.toUcs4().size() > auxiliary_values::longest) {
        dialogs::message("提示", QString("最多只能输入 %1 个字符。").arg(auxiliary_values::longest));
    } else {
        // A commit that is not known yet is followed as an answered one once it is found out.
        unanswered_commit::onceFoundStored(sqlca(), *this, [this, value] { added(value); });
        if (unanswered_commit::tell(auxiliary_values::add(m_list.col_en, value), sqlca(), {}, "保存失败"))
            added(value);
    }
}

void w_fz_lb::added(const QString &value)
{
    sle_1->clear();
    reload();
    dw_1->scrollToRow(dw_1->findValue("fz_value", value));
}

void w_fz_lb::deleteValue()
{
    const QString value = dw_1->text(dw_1->currentRow(), "fz_value");
    if (dw_1->currentRow() < 1 || !dialogs::confirm("提示", QString("确定要删除【%1】吗?").arg(value)))
        return;
    unanswered_commit::onceFoundStored(sqlca(), *this, [this] { reload(); });
    unanswered_commit::tell(auxiliary_values::remove(m_list.col_en, value), sqlca(), {}, "删除失败");
    reload();
}

#include "moc_w_fz_lb.cpp"
