-- 送货单: its function, buttons, numbering rule, layouts and print template.

insert into pub_t_func (funcid, funcname, upid, runwhat, micohelp)
values (202111, '送货单', 202, 'w_delivery_note', '录入、查询和打印送货单');

-- The window switches the buttons by position, separators included: keep the order and the groups.
insert into pub_t_funcmeth (funcid, ordernum, spacenum, methid, methname, method, uppict, hint) values
    (202111, 1, 0, 'N', '新增', 'ue_rowappend', 'New!', '新增,新增送货单 (Ctrl+N)'),
    (202111, 2, 0, 'C', '复制', 'ue_copy', 'Copy!', '复制,照这张单据新增一张'),
    (202111, 3, 0, 'E', '修改', 'ue_edit', 'EditObject!', '修改,修改这张单据'),
    (202111, 4, 0, 'D', '删除', 'ue_rowdelete', 'NotFound!', '删除,删除这张单据'),
    (202111, 5, 1, 'S', '保存', 'ue_save', 'Save!', '保存,保存单据 (Ctrl+S)'),
    (202111, 6, 0, 'U', '放弃', 'ue_undo', 'Undo!', '放弃,放弃所做的修改'),
    (202111, 7, 1, 'I', '增行', 'ue_insert', 'Insert5!', '增行,增加空白行 (Ctrl+I)'),
    (202111, 8, 0, 'L', '删行', 'ue_delete', 'DeleteRow!', '删行,删除当前行 (Ctrl+D)'),
    (202111, 9, 1, 'Q', '查询', 'ue_query', 'Find!', '查询,按条件查找单据'),
    (202111, 10, 1, 'B', '上一张', 'ue_up', 'VCRPrior!', '上一张,上一张单据'),
    (202111, 11, 0, 'X', '下一张', 'ue_next', 'VCRNext!', '下一张,下一张单据'),
    (202111, 12, 0, 'R', '刷新', 'ue_refresh', 'refresh.png', '刷新,重新读取单据'),
    (202111, 13, 1, 'P', '打印', 'ue_print', 'Print!', '打印,打印这张单据 (Ctrl+P)'),
    (202111, 14, 0, 'M', '栏目', 'ue_setcolumn_main', 'EditDataGrid!', '栏目,设置表头栏目'),
    (202111, 15, 0, 'O', '导出', 'ue_export', 'Export5!', '导出,导出这张单据的明细');

insert into pub_t_userfunc (usergh, funcid) values ('0000', 202111), ('4', 202111);

insert into pub_t_userfuncmeth (usergh, funcid, methid)
select roleid, funcid, methid from bas_roles, pub_t_funcmeth
where roleid in ('0000', '4') and funcid = 202111;

-- XS, the date, and a serial of four digits.
insert into bmgz_tbl (pj_lb, bmgz_en, bmgz_cn, qzui, xh_len) values ('vrn_main_tbl', '3', '前缀+年月日+流水号', 'XS', 4);

-- The head.
insert into columnset_tbl (bill_xh, col_en, col_cn, col_org, db_col, data_type, col_x, col_y, col_w, print_flag,
                           sys_flag, database_flag, cx_flag) values
    (202111, 'kh_mc', '客户', '客户', 'kh_mc', 'cha', 320, 180, 1460, 1, 1, 0, 1),
    (202111, 'bill_date', '日期', '日期', 'bill_date', 'dat', 2160, 180, 520, 1, 1, 0, 1),
    (202111, 'bill_no', '单号', '单号', 'bill_no', 'cha', 3060, 180, 760, 1, 1, 0, 1),
    (202111, 'bz', '备注', '备注', 'bz', 'cha', 320, 300, 3500, 1, 0, 0, 1);

-- The lines. dddw_disp is a column's formula.
insert into columnset_tbl (bill_xh, col_en, col_cn, col_org, data_type, col_x, col_y, col_w, print_flag,
                           sys_flag, database_flag, dddw_flag, dddw_disp) values
    (2021110, 'cp_mc', '产品名称', '产品名称', 'cha', 200, 0, 1100, 1, 1, 0, 0, null),
    (2021110, 'cp_gg', '规格', '规格', 'cha', 1300, 0, 700, 1, 0, 0, 0, null),
    (2021110, 'cp_unit', '单位', '单位', 'cha', 2000, 0, 300, 1, 0, 1, 0, null),
    (2021110, 'quantity', '数量', '数量', 'dec', 2300, 0, 420, 1, 0, 0, 0, null),
    (2021110, 'price', '单价', '单价', 'dec', 2720, 0, 420, 1, 0, 0, 0, null),
    (2021110, 'je', '金额', '金额', 'dec', 3140, 0, 520, 1, 0, 0, 1, 'quantity * price'),
    (2021110, 'bz', '备注', '备注', 'cha', 3660, 0, 900, 1, 0, 0, 0, null);

insert into dwsyntax (reportdw, basedw, maker, pagerows, report_type, save_flag, sys_flag, ctype, inter_id)
values ('送货单', 'd_delivery_print', '系统', 8, '241x140', 1, 1, 'delivery_note', '001');

insert into sys_tbl (ctype, cpreperty, cvalue) values ('delivery_note', 'default_id', last_insert_id());

update max_report_tbl set max_id = '001';
