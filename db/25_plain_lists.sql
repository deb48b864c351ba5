-- 辅助资料, 人员资料 and 部门资料: their functions, buttons and layouts.

-- 206007 is in no menu: forms open it to pick the department that keeps a stock.
insert into pub_t_func (funcid, funcname, upid, visible, runwhat, micohelp) values
    (206005, '辅助资料', 206, 1, 'w_fz', '维护单位、规格等可供选择的内容'),
    (206006, '人员资料', 206, 1, 'w_person', '维护业务人员'),
    (206007, '仓库', 206, 0, 'w_dept', '选择仓库'),
    (206008, '部门资料', 206, 1, 'w_dept', '维护部门');

insert into pub_t_funcmeth (funcid, ordernum, spacenum, methid, methname, method, uppict, hint) values
    (206005, 1, 0, 'A', '新增', 'ue_rowappend', 'New!', '新增,新增一行'),
    (206005, 2, 0, 'D', '删除', 'ue_rowdelete', 'DeleteRow!', '删除,删除选中的行'),
    (206005, 3, 0, 'S', '保存', 'ue_save', 'Save!', '保存,保存所做的修改'),
    (206005, 4, 0, 'R', '刷新', 'ue_refresh', 'refresh.png', '刷新,重新读取'),
    (206005, 5, 1, 'I', '导入', 'ue_import', 'Import5!', '导入,从 Excel 文件导入'),
    (206005, 6, 0, 'E', '导出', 'ue_export', 'Export5!', '导出,导出到文件'),
    (206005, 7, 1, 'V', '预览', 'ue_printpreview', 'Preview!', '预览,打印预览'),
    (206005, 8, 0, 'P', '打印', 'ue_print', 'Print!', '打印,打印列表'),
    (206005, 9, 1, 'L', '列设置', 'ue_setcolumn', 'EditDataGrid!', '列设置,设置列的名称、顺序和宽度');

insert into pub_t_funcmeth (funcid, ordernum, spacenum, methid, methname, method, uppict, hint)
select list.funcid, ordernum, spacenum, methid, methname, method, uppict, hint
from pub_t_func list, pub_t_funcmeth
where list.funcid between 206006 and 206008 and pub_t_funcmeth.funcid = 206005 and methid in ('A', 'D', 'S', 'R');

insert into pub_t_userfunc (usergh, funcid)
select roleid, funcid from bas_roles, pub_t_func
where roleid in ('0000', '4') and funcid between 206005 and 206008;

insert into pub_t_userfuncmeth (usergh, funcid, methid)
select roleid, funcid, methid from bas_roles, pub_t_funcmeth
where roleid in ('0000', '4') and funcid between 206005 and 206008;

insert into columnset_tbl (bill_xh, col_en, col_cn, col_org, db_col, data_type, col_x, col_y, col_w, print_flag,
                           cx_flag) values
    (206005, 'fz_column', '类别', '类别', 'fz_column', 'cha', 0, 0, 560, 1, 0),
    (206005, 'fz_value', '内容', '内容', 'fz_value', 'cha', 560, 0, 1400, 1, 0),
    (206005, 'memory_code', '助记码', '助记码', 'memory_code', 'cha', 1960, 0, 600, 1, 0),
    (206006, 'person_bm', '人员编码', '人员编码', 'person_bm', 'cha', 0, 0, 440, 1, 0),
    (206006, 'person_mc', '姓名', '姓名', 'person_mc', 'cha', 440, 0, 700, 1, 0),
    (206006, 'memory_code', '助记码', '助记码', 'memory_code', 'cha', 1140, 0, 440, 1, 0),
    (206006, 'bz', '备注', '备注', 'bz', 'cha', 1580, 0, 1200, 1, 0),
    (206008, 'dept_bm', '部门编码', '部门编码', 'dept_bm', 'cha', 0, 0, 440, 1, 0),
    (206008, 'dept_mc', '部门名称', '部门名称', 'dept_mc', 'cha', 440, 0, 700, 1, 0),
    (206008, 'memory_code', '助记码', '助记码', 'memory_code', 'cha', 1140, 0, 440, 1, 0),
    (206008, 'bz', '备注', '备注', 'bz', 'cha', 1580, 0, 1200, 1, 0);
