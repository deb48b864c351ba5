-- The modules, the functions of system administration, and the template of methods.
-- A function needs a row of its own, its methods, and a grant of each to the roles that may use it.

insert into pub_t_groupfunc (moduleid, modulename, upid, isvisible, class) values
    (202, '送货管理', 0, 1, 2),
    (206, '基础数据', 0, 1, 2),
    (207, '系统管理', 0, 1, 2);

-- runhow 'N' opens the window as a tab of the main window, any other letter as a window of its own.
insert into pub_t_func (funcid, funcname, upid, `system`, visible, efismenu, runhow, runwhat, runpara, micohelp) values
    (207000, '菜单管理', 207, '11', 1, 1, 'Y', 'w_menu_manager', '', '维护模块、功能和工具栏按钮'),
    (2070001, '修改口令', 207, '11', 1, 1, 'Y', 'w_pwdmodify', '', '修改当前操作员的登录口令'),
    (103001, '工具栏模板', 207, '11', 0, 1, 'N', '', '', '菜单管理中“导入模板”所复制的按钮');

-- methid is the letter of the Alt shortcut; spacenum 1 starts a new group of buttons.
insert into pub_t_funcmeth (funcid, ordernum, spacenum, methid, methname, method, uppict, hint, micohelp) values
    (103001, 1, 0, 'A', '新增', 'ue_rowappend', 'New!', '新增,新增一行', '新增一行'),
    (103001, 2, 0, 'D', '删除', 'ue_rowdelete', 'DeleteRow!', '删除,删除当前行', '删除当前行'),
    (103001, 3, 0, 'S', '保存', 'ue_save', 'Save!', '保存,保存所做的修改', '保存所做的修改'),
    (103001, 4, 1, 'Q', '查询', 'ue_query', 'Find!', '查询,按条件查询', '按条件查询'),
    (103001, 5, 1, 'I', '导入', 'ue_import', 'Import5!', '导入,从文件导入', '从文件导入'),
    (103001, 6, 0, 'E', '导出', 'ue_export', 'Export5!', '导出,导出到文件', '导出到文件'),
    (103001, 7, 1, 'V', '预览', 'ue_printpreview', 'Preview!', '预览,打印预览', '打印预览'),
    (103001, 8, 0, 'P', '打印', 'ue_print', 'Print!', '打印,打印', '打印');

insert into pub_t_userfunc (usergh, funcid) values
    ('0000', 207000),
    ('0000', 2070001), ('4', 2070001);

insert into pub_t_userfuncmeth (usergh, funcid, methid)
select roleid, funcid, methid from bas_roles, pub_t_funcmeth
where roleid in ('0000', '4') and funcid = 103001;
