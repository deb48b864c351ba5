-- The lists of products and customers, and their categories.

insert into pub_t_func (funcid, funcname, upid, `system`, visible, efismenu, runhow, runwhat, runpara, micohelp) values
    (206002, '客户资料', 206, '11', 1, 1, 'N', 'w_kh', '', '按类别维护客户'),
    (206003, '货品资料', 206, '11', 1, 1, 'N', 'w_cp', '', '按类别维护货品'),
    (206009, '货品分类', 206, '11', 1, 1, 'Y', 'w_cp_lb', '', '维护货品的类别'),
    (206010, '客户分类', 206, '11', 1, 1, 'Y', 'w_kh_lb', '', '维护客户的类别');

-- A category window shows its first two buttons only as a picker.
insert into pub_t_funcmeth (funcid, ordernum, spacenum, methid, methname, method, uppict, hint, micohelp)
with method (ordernum, spacenum, methid, methname, method, uppict, help) as (values
    (1, 0, 'O', '确定', 'ue_select', 'ScriptYes!', '选择当前类别'),
    (2, 0, 'X', '取消', 'ue_close', 'Undo!', '不作选择'),
    (3, 0, 'A', '新增同级', 'ue_insert', 'icon:folder-new', '在当前类别旁边新增类别'),
    (4, 0, 'B', '新增下级', 'ue_insert_child', 'icon:view-list-tree', '在当前类别之下新增类别'),
    (5, 0, 'M', '修改', 'ue_modify', 'edit.png', '修改当前类别'),
    (6, 0, 'D', '删除', 'ue_dele_lb', 'del.png', '删除当前类别'))
select funcid, ordernum, spacenum, methid, methname, method, uppict, concat(methname, ',', help), help
from pub_t_func, method where funcid in (206009, 206010);

insert into pub_t_funcmeth (funcid, ordernum, spacenum, methid, methname, method, uppict, hint, micohelp)
with method (ordernum, spacenum, methid, methname, method, uppict, help) as (values
    (1, 0, 'O', '确定', 'ue_select', 'ScriptYes!', '选择当前行'),
    (2, 0, 'X', '取消', 'ue_close', 'Undo!', '不作选择'),
    (3, 0, 'A', '新增', 'ue_rowappend', 'New!', '在当前类别下新增一条资料'),
    (4, 0, 'M', '修改', 'ue_edit', 'edit.png', '修改当前行'),
    (5, 0, 'D', '删除', 'ue_rowdelete', 'DeleteRow!', '删除选中的行'),
    (6, 1, 'Q', '查询', 'ue_query', 'Find!', '按条件查询'),
    (7, 0, 'R', '刷新', 'ue_refresh', 'Custom024!', '重新读取类别和全部资料'),
    (8, 1, 'N', '新增类别', 'ue_insert', 'icon:folder-new', '在当前类别旁边新增类别'),
    (9, 0, 'B', '新增下级', 'ue_insert_child', 'icon:view-list-tree', '在当前类别之下新增类别'),
    (10, 0, 'G', '修改类别', 'ue_modify', 'icon:edit-rename', '修改当前类别'),
    (11, 0, 'K', '删除类别', 'ue_dele_lb', 'del.png', '删除当前类别'),
    (12, 1, 'I', '导入', 'ue_import', 'Import5!', '从 Excel 文件导入'),
    (13, 0, 'E', '导出', 'ue_export', 'Export5!', '导出到文件'),
    (14, 1, 'V', '预览', 'ue_printpreview', 'Preview!', '打印预览'),
    (15, 0, 'P', '打印', 'ue_print', 'Print!', '打印列表'),
    (16, 0, 'L', '列设置', 'ue_setcolumn', '列格式.png', '设置列的名称、顺序和宽度'))
select funcid, ordernum, spacenum, methid, methname, method, uppict, concat(methname, ',', help), help
from pub_t_func, method where funcid in (206002, 206003);

insert into pub_t_userfunc (usergh, funcid)
select roleid, funcid from bas_roles, pub_t_func
where roleid in ('0000', '4') and funcid in (206002, 206003, 206009, 206010);

insert into pub_t_userfuncmeth (usergh, funcid, methid)
select roleid, funcid, methid from bas_roles, pub_t_funcmeth
where roleid in ('0000', '4') and funcid in (206002, 206003, 206009, 206010);

-- Each level adds two digits to its parent's code.
insert into bmgz_tbl (pj_lb, bmgz_cn) values ('cp_lb_tbl', '2-2-2-2-2-2'), ('kh_lb_tbl', '2-2-2-2-2-2');

insert into columnset_tbl (bill_xh, col_en, col_cn, col_org, db_col, data_type, col_x, col_y, col_w, print_flag, cx_flag)
with layout (kind, name, caption, type, x, width, queried) as (values
    (206003, 'cp_bm', '货品编码', 'cha', 0, 440, 1),
    (206003, 'cp_mc', '货品名称', 'cha', 440, 900, 1),
    (206003, 'cp_gg', '规格', 'cha', 1340, 600, 1),
    (206003, 'cp_unit', '单位', 'cha', 1940, 240, 1),
    (206003, 'price', '单价', 'dec', 2180, 400, 1),
    (206003, 'lb_bm_mc', '类别', 'cha', 2580, 460, 0),
    (206003, 'memory_code', '助记码', 'cha', 3040, 400, 1),
    (206003, 'bz', '备注', 'cha', 3440, 700, 1),
    (206002, 'kh_bm', '客户编码', 'cha', 0, 380, 1),
    (206002, 'kh_mc', '客户名称', 'cha', 380, 900, 1),
    (206002, 'contact', '联系人', 'cha', 1280, 320, 1),
    (206002, 'tel1', '电话', 'cha', 1600, 480, 1),
    (206002, 'address', '地址', 'cha', 2080, 900, 1),
    (206002, 'lb_bm_mc', '类别', 'cha', 2980, 400, 0),
    (206002, 'memory_code', '助记码', 'cha', 3380, 380, 1),
    (206002, 'bz', '备注', 'cha', 3760, 500, 1))
select kind, name, caption, caption, name, type, x, 0, width, 1, queried from layout;
