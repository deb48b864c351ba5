/*
 * Drives w_sheet through key presses and events in a test frame and reads the result from
 * captions, letter lists and recorded calls. SheetBase registers function 901 with three methods,
 * and dock() opens a recording Sheet under that number. Tests that change the rights tables do so
 * before docking the sheet they look at, because buttons and keys follow from what is stored at
 * that moment. The last two tests need no function and check a centred dialog and the picture
 * window.
 */
#include "platform/ui/controls/picture.h"
#include "platform/ui/events.h"
#include "quillon/frame/w_center.h"
#include "quillon/frame/w_pic.h"
#include "quillon/frame/w_sheet.h"
#include "support/printers.h"
#include "support/shop_test.h"
#include "support/test_frame.h"
#include "support/toolbar.h"

#include <QDir>

namespace {

class Sheet : public w_sheet
{
public:
    using w_sheet::of_setmenuitems;

    // The comma operator appends "save" first and then yields 0 as the result.
    int ue_save() override { return heard << "save", 0; }
    void ue_delete() override { heard << "delete"; }
    void ue_preopen() override { heard << "preopen"; }
    // This override would hide the inherited overloads of the same name; the using declaration
    // keeps the two-argument one callable from the test.
    void of_setmenuitems(const QString &letters) override { heard << letters; }

    QString buttons() const { return toolbar::captions(*dw_toolbar); }

    QStringList heard;
};

class SheetBase : public ShopTest
{
protected:
    SheetBase()
    {
        addFunction(
            {901,
             "试验",
             "w_sheet",
             {{"s", "保存", "ue_save", true}, {"D", "删除", "ue_delete"}, {"1", "打印", "ue_print", true}}});
    }
    Sheet *dock(Parcel parameter = {})
    {
        return frame->dockAs(901, std::make_unique<Sheet>(), std::move(parameter));
    }

    // This initializer runs before the constructor body, so the frame is already open when
    // function 901 is registered.
    TestFrame *frame = TestFrame::open();
};

TEST_F(SheetBase, GrantedMethodsBecomeButtonsAndAltKeys)
{
    Sheet *sheet = dock();
    EXPECT_EQ(sheet->buttons(), "保存|删除||打印||关闭");
    EXPECT_EQ(sheet->is_menu, "SD");
    EXPECT_EQ(frame->mainMenu()->operationItem('S')->text, "保存[&S]\tALT+S");
    // D is pressed before S, so the recorded order shows that each key reached its own method.
    widgets::press(Qt::Key_D, Qt::AltModifier);
    widgets::press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(sheet->heard, (QStringList{"preopen", "delete", "save"}));

    // The call starts from "SD": d removes D whatever its case, x matches nothing, and "S" is what
    // reaches the override.
    sheet->of_setmenuitems(false, "dx");
    EXPECT_EQ(sheet->heard.last(), "S");
    widgets::screenshot(frame, "sheet");
    widgets::press(Qt::Key_Escape);
    EXPECT_TRUE(frame->documents().isEmpty());
}

TEST_F(SheetBase, ARevokedMethodLosesButtonAndKeyAndAHiddenOneOnlyItsKey)
{
    dock();
    run("delete from pub_t_userfuncmeth where funcid = 901 and methid = 'D' and usergh = '0000'");
    // Each call docks a new sheet, so changed rights are read again; captions and heard events
    // share one list and one comparison.
    const auto buttonsAndKeys = [this] {
        Sheet *sheet = dock();
        widgets::press(Qt::Key_D, Qt::AltModifier);
        widgets::press(Qt::Key_S, Qt::AltModifier);
        return QStringList{sheet->buttons()} + sheet->heard;
    };
    EXPECT_EQ(buttonsAndKeys(), (QStringList{"保存||打印||关闭", "preopen", "save"}));
    run("update pub_t_funcmeth set visible = 0 where funcid = 901");
    EXPECT_EQ(buttonsAndKeys(), (QStringList{"保存|打印||关闭", "preopen"}));
}

// Only the first place of tabseq is read, and only the first list gets letters.
TEST_F(SheetBase, TheFirstLetterListHoldsTheMethodsThatTabseqPutsThere)
{
    // The leading 0 keeps D out of the first list, and the leading 1 puts method 1 into it
    // although it is hidden, which gives "S1".
    run("update pub_t_funcmeth set tabseq = '01111' where funcid = 901 and methid = 'D'");
    run("update pub_t_funcmeth set tabseq = '10000', visible = 0 where funcid = 901 and methid = '1'");
    EXPECT_EQ(dock()->is_menuitems, (QStringList{"S1", "", "", "", ""}));
}

TEST_F(SheetBase, ASheetInAWindowOfItsOwnLendsNoKeysToTheActiveDocument)
{
    auto *other = frame->dockAs(902, std::make_unique<Sheet>());
    // The function is chosen before the window opens, so that sheet belongs to 901, whereas
    // SheetBase registers no methods for 902.
    chooseFunction(901);
    widgets::open(std::make_unique<Sheet>());
    widgets::focus(other);
    widgets::press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(other->heard, QStringList{"preopen"});
}

TEST_F(SheetBase, AParameterMakesItAPicker)
{
    EXPECT_FALSE(dock()->of_isselect());
    EXPECT_EQ(dock("kh_mc")->buttons(), "保存|删除||打印||选  择||关闭");

    RowStore target("d_title");
    // The parcel carries the address of target: wf_get_datastore gives back the very same object.
    Sheet *picker = dock(Parcel::of(&target));
    EXPECT_TRUE(picker->of_isselect());
    EXPECT_EQ(picker->wf_get_datastore(), &target);
    EXPECT_EQ(picker->ids_temp.definitionName(), "d_title");
}

TEST_F(SheetBase, HelpIsOneFileHandedToTheDesktop)
{
    Sheet *sheet = dock();
    events::trigger(sheet, "ue_help");
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(folder.path("help.html"))});
    EXPECT_TRUE(paths::readFile(folder.path("help.html")).value().contains("登录"));
    EXPECT_EQ(sheet->wf_htmlhelp(frame, "missing.html"), -1);

    // Where the desktop has nothing that shows it, the user is told where the guide lies.
    desktop.succeeds = false;
    events::trigger(sheet, "ue_help");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"本机没有可以显示用户手册的浏览器。\n用户手册在：" +
                                               QDir::toNativeSeparators(folder.path("help.html")) +
                                               "\n可以复制到有浏览器的电脑上打开。"});
}

TEST(DialogBases, EscClosesACentredDialogOnlyWhenSwitchedOn)
{
    // The steps are registered before the window opens, because a modal dialog holds the caller
    // until it closes. The first Escape shows that the switch is off by default.
    widgets::inNextModal<w_center>([](w_center &dialog) {
        widgets::press(Qt::Key_Escape);
        EXPECT_TRUE(dialog.isOpen());
        dialog.wf_setescexit(true);
        widgets::press(Qt::Key_Escape);
    });
    windows::open("w_center");
}

TEST(DialogBases, ThePictureWindowCoversItsOpener)
{
    const TestFrame *frame = TestFrame::open();
    const w_pic *window = widgets::open(std::make_unique<w_pic>());
    EXPECT_EQ(window->p_1->size(), frame->contentsRect().size());
}

} // namespace
