-- The four statements. They share one window, to which runpara names the definition of the list.

insert into pub_t_func (funcid, funcname, upid, runwhat, runpara, micohelp) values
    (202114, '送货单列表', 202, 'w_statement', 'd_statement_deliveries', '按日期和客户列出送货单'),
    (202130, '收款单列表', 202, 'w_statement', 'd_statement_receipts', '按日期和客户列出收款'),
    (202115, '销售对账单', 202, 'w_statement', 'd_statement_sales', '列出客户在一段时间内的送货明细'),
    (202153, '应收明细表', 202, 'w_statement', 'd_statement_receivables', '各客户的送货、收款和应收余额');

insert into pub_t_funcmeth (funcid, ordernum, spacenum, methid, methname, method, uppict, hint)
select funcid, buttons.* from pub_t_func, (values
    (1, 0, 'Q', '查询', 'ue_query', 'Find!', '查询,按更多条件查询'),
    (2, 0, 'R', '刷新', 'ue_refresh', 'refresh.png', '刷新,重复上一次查询'),
    (3, 1, 'E', '导出', 'ue_export', 'Export5!', '导出,导出到文件'),
    (4, 0, 'V', '预览', 'ue_printpreview', 'Preview!', '预览,打印预览'),
    (5, 0, 'P', '打印', 'ue_print', 'Print!', '打印,打印这张报表'),
    (6, 1, 'M', '栏目', 'ue_setcolumn', 'EditDataGrid!', '栏目,设置显示的列和查询条件')) buttons
where runwhat = 'w_statement';

insert into pub_t_userfunc (usergh, funcid)
select roleid, funcid from bas_roles, pub_t_func
where roleid in ('0000', '4') and runwhat = 'w_statement';

insert into pub_t_userfuncmeth (usergh, funcid, methid)
select roleid, funcid, methid from bas_roles, pub_t_funcmeth join pub_t_func using (funcid)
where roleid in ('0000', '4') and runwhat = 'w_statement';

insert into columnset_tbl (bill_xh, col_en, col_cn, data_type, col_x, col_w, cx_flag) values
    (202114, 'bill_no', '单号', 'cha', 0, 620, 1),
    (202114, 'bill_date', '日期', 'dat', 620, 400, 1),
    (202114, 'kh_mc', '客户', 'cha', 1020, 1100, 1),
    (202114, 'quantity', '数量', 'dec', 2120, 440, 0),
    (202114, 'je', '金额', 'dec', 2560, 540, 1),
    (202114, 'maker', '制单人', 'cha', 3100, 400, 0),
    (202114, 'bz', '备注', 'cha', 3500, 900, 0),
    (202130, 'bill_no', '单号', 'cha', 0, 620, 1),
    (202130, 'bill_date', '日期', 'dat', 620, 400, 1),
    (202130, 'kh_mc', '客户', 'cha', 1020, 1100, 1),
    (202130, 'je', '金额', 'dec', 2120, 540, 1),
    (202130, 'maker', '制单人', 'cha', 2660, 400, 0),
    (202130, 'bz', '备注', 'cha', 3060, 900, 0),
    (202115, 'bill_date', '日期', 'dat', 0, 400, 1),
    (202115, 'bill_no', '单号', 'cha', 400, 560, 0),
    (202115, 'kh_mc', '客户', 'cha', 960, 800, 1),
    (202115, 'cp_mc', '产品名称', 'cha', 1760, 720, 1),
    (202115, 'cp_gg', '规格', 'cha', 2480, 440, 0),
    (202115, 'cp_unit', '单位', 'cha', 2920, 200, 0),
    (202115, 'quantity', '数量', 'dec', 3120, 360, 0),
    (202115, 'price', '单价', 'dec', 3480, 360, 0),
    (202115, 'je', '金额', 'dec', 3840, 480, 0),
    (202115, 'bz', '备注', 'cha', 4320, 480, 0),
    (202153, 'kh_mc', '客户', 'cha', 0, 900, 1),
    (202153, 'bill_date', '日期', 'dat', 900, 400, 1),
    (202153, 'bill_no', '单号', 'cha', 1300, 560, 0),
    (202153, 'entry', '摘要', 'cha', 1860, 320, 0),
    (202153, 'opening', '期初余额', 'dec', 2180, 480, 0),
    (202153, 'delivered', '送货金额', 'dec', 2660, 480, 0),
    (202153, 'received', '收款金额', 'dec', 3140, 480, 0),
    (202153, 'balance', '应收余额', 'dec', 3620, 480, 0),
    (202153, 'bz', '备注', 'cha', 4100, 600, 0);

update columnset_tbl set col_org = col_cn, db_col = col_en, col_y = 0, print_flag = 1
where bill_xh in (202114, 202130, 202115, 202153);

-- The customer is looked up by name or initials, or picked from 客户资料.
update columnset_tbl
set pop_flag = 1, dddw_dataobj = 'd_receipt_customers', dddw_sour_col = 'kh_mc', dddw_last_col = 'kh_bm',
    cfilter = 'kh_mc;memory_code', pop_win = 'w_kh', pop_funcid = '206002'
where bill_xh in (202114, 202130, 202115, 202153) and col_en = 'kh_mc';

-- The product of 销售对账单 likewise, from 货品资料.
update columnset_tbl
set pop_flag = 1, dddw_dataobj = 'd_delivery_products', dddw_sour_col = 'cp_mc', dddw_last_col = 'memory_code',
    cfilter = 'cp_mc;memory_code', pop_win = 'w_cp', pop_funcid = '206003'
where bill_xh = 202115 and col_en = 'cp_mc';
