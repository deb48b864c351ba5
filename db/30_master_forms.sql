-- The product and customer forms.

-- A product's code is that of its category and four digits; a customer's is KH and four digits.
insert into bmgz_tbl (pj_lb, bmgz_en, bmgz_cn, qzui, xh_len) values
    ('cp_tbl', '2', '类别编码+流水号', '', 4),
    ('contacts_tbl', '0', '前缀+流水号', 'KH', 4);

insert into fz_tbl (fz_column, fz_value, memory_code) values
    ('cp_unit', '个', 'G'), ('cp_unit', '件', 'J'), ('cp_unit', '套', 'T'), ('cp_unit', '箱', 'X'),
    ('cp_unit', '米', 'M'), ('cp_unit', '公斤', 'GJ');

insert into columnset_tbl (bill_xh, col_en, col_x, col_y, col_cn, col_org, data_type, dddw_data, print_flag,
                           sys_flag, database_flag, cx_flag) values
    (10001, 'cp_bm', 520, 40, '货品编码', '货品编码', 'cha', '0', 1, 1, 0, 0),
    (10001, 'cp_mc', 520, 172, '货品名称', '货品名称', 'cha', '0', 1, 1, 0, 0),
    (10001, 'cp_gg', 520, 304, '规格', '规格', 'cha', '0', 1, 0, 0, 0),
    (10001, 'cp_unit', 520, 436, '单位', '单位', 'cha', '0', 1, 0, 1, 0),
    (10001, 'price', 520, 568, '单价', '单价', 'dec', '0', 1, 0, 0, 0),
    (10001, 'lb_bm', 520, 700, '类别', '类别', 'cha', '0', 1, 0, 0, 0),
    (10001, 'memory_code', 520, 832, '助记码', '助记码', 'cha', '0', 1, 0, 0, 0),
    (10001, 'bz', 520, 964, '备注', '备注', 'cha', '0', 1, 0, 0, 0),
    (10002, 'kh_bm', 520, 40, '客户编码', '客户编码', 'cha', '0', 1, 1, 0, 0),
    (10002, 'kh_mc', 520, 172, '客户名称', '客户名称', 'cha', '0', 1, 1, 0, 0),
    (10002, 'contact', 520, 304, '联系人', '联系人', 'cha', '0', 1, 0, 0, 0),
    (10002, 'tel1', 520, 436, '电话', '电话', 'cha', '0', 1, 0, 0, 0),
    (10002, 'address', 520, 568, '地址', '地址', 'cha', '0', 1, 0, 0, 0),
    (10002, 'lb_bm', 520, 700, '类别', '类别', 'cha', '0', 1, 0, 0, 0),
    (10002, 'memory_code', 520, 832, '助记码', '助记码', 'cha', '0', 1, 0, 0, 0),
    (10002, 'bz', 520, 964, '备注', '备注', 'cha', '0', 1, 0, 0, 0);
