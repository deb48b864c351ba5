-- Administration of account sets, and what marks a set of this release as one that needs no upgrade.

insert into pub_t_func (funcid, funcname, upid, `system`, visible, efismenu, runhow, runwhat, runpara, micohelp) values
    (2070007, '新建在线账号', 207, '11', 1, 1, 'Y', 'w_create_database', '', '新建在线账号及其第一个账套'),
    (2070008, '导出菜单', 207, '11', 1, 1, 'Y', 'w_bill_export', '', '把菜单和工具栏导出为升级所用的文本文件');

insert into pub_t_userfunc (usergh, funcid) values ('0000', 2070007), ('0000', 2070008);

-- An upgrade ends at once in a set that has a function named 单位控制, and before its catalogue and
-- column steps where function 2070003 (系统参数, seeded with its window beside) and column settings of
-- document kind 21 exist.
insert into pub_t_func (funcid, funcname, upid, `system`, visible, efismenu, runhow, runwhat, runpara, micohelp) values
    (2070005, '单位控制', 207, '11', 0, 0, 'Y', '', '', '本版本的账套无需升级');
insert into column_info (col_en, col_cn, bill_xh, show_order) values ('bill_no', '单号', 21, 1);
