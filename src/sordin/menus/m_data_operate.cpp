/*
 * Builds the menu bar from tables of rows. The constructor sets the shared look, has three helpers
 * add the file, record and display menus, and adds help itself. Each helper makes its top-level
 * item with addItem() and fills it with addItems(). Apart from the help topic, the commands carry
 * an action from raising(), which at a click triggers a named event on the item's window. The same
 * rows describe the toolbar buttons, whose order numbers run across the menus, from 4 for page
 * setup to 20 for closing the window.
 */
#include "sordin/menus/m_data_operate.h"

#include "sordin/menus/menu_table.h"

namespace {

void addFileMenu(Menu &bar)
{
    // addItem() returns the new item, and the rows below go into that item, not into the bar.
    Menu &file = addItem(bar, {.name = "m_file", .text = "文件(&F)", .help = "文件操作"});
    // The short toolbar lists are positional, with caption, order and space in second to fourth
    // place. m_pagesetup leaves out the first value and therefore has to name the others. Closing
    // has order 20, above the highest order of the other menus, 19.
    addItems(file, {
                       {.name = "m_pagesetup",
                        .text = "页面设置(&S)",
                        .action = raising("ue_pagesetup"),
                        .help = "对打印页面进行设置",
                        .toolbar = {.text = "设置", .order = 4, .space = 1}},
                       {.name = "m_preview",
                        .text = "打印预览(&P)",
                        .action = raising("ue_preview"),
                        .help = "打印预览效果",
                        .toolbar = {"Preview!", "预览", 5}},
                       {.name = "m_print",
                        .text = "打印(&D)",
                        .action = raising("ue_print"),
                        .help = "打印文件到打印机",
                        .toolbar = {"Print!", "打印", 6}},
                       {"m_b", "-"},
                       {.name = "m_closewindow",
                        .text = "关闭本窗口(&C)",
                        .action = raising("ue_closewindow"),
                        .help = "关闭本窗口",
                        .toolbar = {"Exit!", "关闭", 20, 1}},
                   });
}

// The record commands. Refreshing and the first record share order 12, and sorting and the fields 19: the
// toolbar keeps such buttons in menu order.
void addRecordMenu(Menu &bar)
{
    // The order numbers need not be consecutive: 9, 10 and 18 are used by no row here. What counts
    // is how they compare with those of the other menus, since all the buttons belong to one menu.
    Menu &records = addItem(bar, {.name = "m_sjcz", .text = "记录(&R)", .help = "对数据进行添加,删除等操作"});
    // For an equal order the place in this list decides: m_刷新记录r and m_firstrecord both have 12,
    // so refreshing comes first, and moving either row past the other would swap their buttons.
    // The text after a tab merely shows the key, while the shortcut field sets it on the item, so
    // the two must be changed together.
    addItems(records, {
                          {.name = "m_addnew",
                           .text = "添加记录(&A)",
                           .action = raising("ue_add_record"),
                           .help = "添加新记录",
                           .toolbar = {"Insert5!", "添加", 7, 1}},
                          {.name = "m_deleterecord",
                           .text = "删除记录(&D)",
                           .action = raising("ue_del_record"),
                           .help = "删除记录",
                           .toolbar = {"Clear!", "删除", 8}},
                          {.name = "m_浏览记录",
                           .text = "浏览记录\tCtrl+B",
                           .action = raising("ue_browse_record"),
                           .help = "浏览选定的记录",
                           .shortcut = {"Ctrl+B"},
                           .toolbar = {"Browse!", "浏览", 11}},
                          {.name = "m_刷新记录r",
                           .text = "刷新记录(&R)",
                           .action = raising("ue_refresh_record"),
                           .help = "刷新记录",
                           .toolbar = {"Custom024!", "刷新", 12}},
                          {"m_c", "-"},
                          {.name = "m_firstrecord",
                           .text = "第一条记录(&F)",
                           .action = raising("ue_first_record"),
                           .help = "定位到首记录",
                           .toolbar = {"VCRFirst!", "首条", 12, 1}},
                          {.name = "m_priorrecord",
                           .text = "上一条记录(&P)",
                           .action = raising("ue_prior_record"),
                           .help = "定位到上一条记录",
                           .toolbar = {"VCRPrior!", "上条", 13}},
                          {.name = "m_nextrecord",
                           .text = "下一条记录(&N)",
                           .action = raising("ue_next_record"),
                           .help = "定位到下一条记录",
                           .toolbar = {"VCRNext!", "下条", 14}},
                          {.name = "m_lastrecord",
                           .text = "最后一条记录(&L)",
                           .action = raising("ue_last_record"),
                           .help = "定位到最后一条记录",
                           .toolbar = {"VCRLast!", "末条", 15}},
                          {"m_barttl", "-"},
                          {.name = "m_searchrecord",
                           .text = "定位记录(&S)...",
                           .action = raising("ue_search_record"),
                           .help = "按所选条件查询记录",
                           .toolbar = {"Find!", "定位", 16}},
                          {.name = "m_filterrecord",
                           .text = "过滤记录(&G)...",
                           .action = raising("ue_filter_record"),
                           .help = "按所选条件过滤记录",
                           .toolbar = {"Watcom!", "过滤", 17}},
                          {.name = "m_sortrecord",
                           .text = "排序记录(&S)...",
                           .action = raising("ue_sort_record"),
                           .help = "按所选进行排序",
                           .toolbar = {"sort!", "排序", 19}},
                      });
}

// The marks of the toolbar, the status bar and the first 50 rows are set once; the window may move them.
void addShowMenu(Menu &bar)
{
    Menu &show = addItem(bar, {.name = "m_show", .text = "显示(S)"});
    // Rows without field names, such as m_allrecord and the separators, rely on MenuRow beginning
    // with name, text and action. A new field among those three would shift their values.
    // Separators have no action, so addItem() attaches no handler to them.
    addItems(
        show,
        {
            {.name = "m_toolbar", .text = "工具栏(&T)", .action = raising("ue_toolbar_set"), .checked = true},
            {.name = "m_statusbar",
             .text = "状态栏(&U)",
             .action = raising("ue_statusbar_set"),
             .checked = true},
            {"m_bar10", "-"},
            {.name = "m_top50record",
             .text = "前50条\tCtrl+5",
             .action = raising("ue_top50_record"),
             .shortcut = {"Ctrl+5"},
             .checked = true},
            {.name = "m_top200record",
             .text = "前200条\tCtrl+2",
             .action = raising("ue_top200_record"),
             .shortcut = {"Ctrl+2"}},
            {.name = "m_top1000record",
             .text = "前1000条\tCtrl+1",
             .action = raising("ue_top1000_record"),
             .shortcut = {"Ctrl+1"}},
            {"m_allrecord", "全部记录(&v)", raising("ue_all_record")},
            {"m_bar11", "-"},
        });
    // A submenu is an item that gets items of its own: it is added to the display menu without an
    // action, and its rows are then added to it.
    Menu &setup = addItem(show, {.name = "m_show_setup", .text = "显示设置(&w)"});
    addItems(setup, {
                        {"m_user_define", "自定义及设置(&X)", raising("ue_user_define")},
                        {"m_save_define", "保存当前状态(&Y)", raising("ue_save_curr_def")},
                        {"m_restore_define", "恢复默认状态(&Z)", raising("ue_restore_default")},
                    });
    // Added after the submenu so that it stands below it; as a row of the first list it would come
    // above.
    addItem(show, {.name = "m_field",
                   .text = "字段(&F)",
                   .action = raising("ue_field_show"),
                   .toolbar = {"ArrangeTables!", "字段", 19}});
}

} // namespace

m_data_operate::m_data_operate() : Menu("m_data_operate")
{
    look = menuLook;
    // A click on the menu itself raises the same event as its m_toolbar item. raising() gives an
    // action that expects an item, so it is called here with the menu in that role.
    onClicked.replace([this] { raising("ue_toolbar_set")(*this); });
    // The order of these calls is the order of the top-level menus. It also settles equal toolbar
    // orders between menus: m_sortrecord and m_field both have 19, and sorting comes first because
    // the record menu is added before the display menu.
    addFileMenu(*this);
    addRecordMenu(*this);
    addShowMenu(*this);
    Menu &help = addItem(*this, {.name = "m_help", .text = "帮助(&H)"});
    // F1 belongs to the item, which has no command.
    addItem(help, {.name = "m_helptopic", .text = "帮助主题(&Z)\tF1", .shortcut = {"F1"}});
}
