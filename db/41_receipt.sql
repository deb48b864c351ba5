-- 收款: its function, buttons, numbering rule and layout.

insert into pub_t_func (funcid, funcname, upid, runwhat, micohelp)
values (202118, '收款', 202, 'w_receipt', '登记、修改和删除客户的付款');

insert into pub_t_funcmeth (funcid, ordernum, spacenum, methid, methname, method, uppict, hint) values
    (202118, 1, 0, 'A', '新增', 'ue_rowappend', 'New!', '新增,登记一笔收款'),
    (202118, 2, 0, 'D', '删除', 'ue_rowdelete', 'DeleteRow!', '删除,删除选中的收款'),
    (202118, 3, 0, 'S', '保存', 'ue_save', 'Save!', '保存,保存所做的修改'),
    (202118, 4, 0, 'R', '刷新', 'ue_refresh', 'refresh.png', '刷新,重新读取');

insert into pub_t_userfunc (usergh, funcid)
select roleid, funcid from bas_roles, pub_t_func
where roleid in ('0000', '4') and funcid = 202118;

insert into pub_t_userfuncmeth (usergh, funcid, methid)
select roleid, funcid, methid from bas_roles, pub_t_funcmeth
where roleid in ('0000', '4') and funcid = 202118;

-- SK, the date, and a serial of four digits.
insert into bmgz_tbl (pj_lb, bmgz_en, bmgz_cn, qzui, xh_len) values ('bill_tbl', '3', '前缀+年月日+流水号', 'SK', 4);

insert into columnset_tbl (bill_xh, col_en, col_cn, col_org, db_col, data_type, col_x, col_y, col_w, print_flag,
                           cx_flag) values
    (202118, 'bill_no', '单号', '单号', 'bill_no', 'cha', 0, 0, 620, 1, 0),
    (202118, 'bill_date', '日期', '日期', 'bill_date', 'dat', 620, 0, 440, 1, 0),
    (202118, 'kh_mc', '客户', '客户', 'kh_mc', 'cha', 1060, 0, 1200, 1, 0),
    (202118, 'je', '金额', '金额', 'je', 'dec', 2260, 0, 540, 1, 0),
    (202118, 'bz', '备注', '备注', 'bz', 'cha', 2800, 0, 1100, 1, 0),
    (202118, 'maker', '制单人', '制单人', 'maker', 'cha', 3900, 0, 400, 1, 0);
