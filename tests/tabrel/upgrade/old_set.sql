-- An account set of the older release: its own tables, catalogue, documents and operators, with their
-- passwords empty as that release kept them. Of this release's other tables the test makes a few like their
-- templates but without their rows; the set lacks the rest.

create table bas_roles (roleid varchar(10) primary key, rolename varchar(40));
create table bas_operators (code_operator varchar(10) primary key, name_op varchar(30), pwd varchar(255),
                            roleid varchar(10));
create table pri_tbl (id int auto_increment primary key, price decimal(15, 2));
create table person_tbl (id int auto_increment primary key, person varchar(30));
create table items_tbl (id int auto_increment primary key, item varchar(30));
create table dept_tbl (id int auto_increment primary key, dept varchar(30));
create table account_tbl (acc_id int auto_increment primary key, acc_name varchar(50), company varchar(50));
create table dfkm_tbl (id int auto_increment primary key, dfkm varchar(60));
create table summary_tbl (id int auto_increment primary key, summary varchar(50));
create table djlb_tbl (id int auto_increment primary key, djlb_name varchar(30));
create table bill_tbl (id int auto_increment primary key, bill_no varchar(20), bill_date date,
                       contacts_name varchar(50), dfkm varchar(60), jf_je decimal(15, 2), df_je decimal(15, 2),
                       yingsyingf_id int, summary varchar(50));
create table yingsyingf_tbl (id int auto_increment primary key, summary varchar(50));
create table cashlend_tbl (id int auto_increment primary key, je decimal(15, 2));
create table bill_buy (id int auto_increment primary key, je decimal(15, 2));
create table hk_tbl (id int auto_increment primary key, je decimal(15, 2));
create table contacts_tbl (id int auto_increment primary key, kh_bm varchar(50) not null, kh_mc varchar(200),
                           contact varchar(30), tel1 varchar(50), address varchar(200),
                           lb_bm varchar(30) default '000', memory_code varchar(100), short_name varchar(50),
                           kh_type int);
create table column_info (col_en varchar(30), col_cn varchar(30), bill_xh int, show_order int, x_flag int,
                          y_flag int, size_flag int, x_group int, y_group int, size_group int,
                          primary key (bill_xh, col_en));
create table columnset_tbl (bill_xh int, col_en varchar(64), col_x int, col_y int, col_x2 int, col_y2 int, col_w int,
                            col_h int, col_align int, col_font varchar(64), col_fontheight int, col_bold int,
                            col_ita int, print_flag int, col_cn varchar(100), col_org varchar(100),
                            db_col varchar(130), data_type varchar(10), dddw_data varchar(10),
                            dddw_disp varchar(1000), dddw_flag int, sys_flag int, database_flag int,
                            default_value varchar(200), cx_flag int, value1 varchar(200), value2 varchar(200),
                            pop_flag int, dddw_dataobj varchar(64), dddw_sour_col varchar(64),
                            dddw_last_col varchar(64), pop_win varchar(40), pop_funcid varchar(20),
                            cfilter varchar(200), tip_flag int, tbl_name varchar(64), primary key (bill_xh, col_en));
create table bill_info (bill_xh int primary key, bill_dw varchar(30), page_size int, page_in int, page_left int,
                        page_up int, page_w int, page_h int);
create table import_filter_column_main (id int auto_increment primary key, xh varchar(10), tbl_name varchar(30),
                                        col_name varchar(60));
create table import_filter_column (id int auto_increment primary key, xh varchar(10), filter_name varchar(60),
                                   tbl_name varchar(30), col_name varchar(60));

create table pub_t_groupfunc (moduleid int primary key, modulename varchar(40), upid int, isvisible int, class int);
create table pub_t_func (funcid int primary key, funcname varchar(40), upid int, `system` varchar(47),
                         visible int, micohelp varchar(80), runhow varchar(1), runwhat varchar(40),
                         runpara varchar(200), islog int, efismenu int);
create table pub_t_funcmeth (funcid int, methid varchar(1), methname varchar(20), method varchar(20),
                             uppict varchar(40), ischeck int, visible int, hint varchar(40), micohelp varchar(80),
                             indexnum int, ordernum int, spacenum int, `system` varchar(47), tabseq varchar(5),
                             select_flag int, primary key (funcid, methid));
create table pub_t_userfunc (usergh varchar(10), funcid int, comflag int, comtimes int, operdate datetime,
                             primary key (usergh, funcid));
create table pub_t_userfuncmeth (usergh varchar(10), funcid int, methid varchar(1),
                                 primary key (usergh, funcid, methid));

insert into bas_roles values ('0000', '系统管理员'), ('4', '操作员');
insert into bas_operators values ('9999', '系统操作员', '', '0000'), ('0001', '开单员', '', '4');
insert into person_tbl (person) values ('张三'), ('李四');
insert into dept_tbl (dept) values ('销售部');
insert into account_tbl (acc_name, company) values ('现金', 'A'), ('银行', 'B'), ('备用金', 'A');
insert into djlb_tbl (djlb_name) values ('销售单'), ('采购单'), ('其他');
insert into contacts_tbl (kh_bm, kh_mc, memory_code, short_name, kh_type) values
    ('K001', '甲客户商行', 'JKHSH', '甲客户', 1), ('G001', '乙供应商公司', 'YGYSGS', '乙供应商', 2);
insert into dfkm_tbl (dfkm) values ('运费'), ('运费');
-- Three documents with an account text that no account has, one with that of two accounts.
insert into bill_tbl (bill_no, bill_date, contacts_name, dfkm, jf_je, df_je, yingsyingf_id) values
    ('S1', '2020-03-01', '甲客户', '餐费', 100, 0, 7),
    ('S2', '2020-03-02', '甲客户', '餐费', 0, 40, null),
    ('P1', '2020-03-03', '乙供应商', '餐费', 0, 60, 0),
    ('P2', '2020-03-04', '乙供应商', '运费', 25, 0, null);
insert into cashlend_tbl (je) values (10);
insert into columnset_tbl (bill_xh, col_en, print_flag) values (61, 'pass_flag', 0), (61, 'bill_no', 1);

insert into pub_t_groupfunc values (202, '凭证', 0, 1, 2), (203, '账簿', 0, 1, 2), (205, '往来', 0, 1, 2),
    (206, '基础数据', 0, 1, 2), (207, '系统管理', 0, 1, 2);
insert into pub_t_func values
    (202002, '记账凭证', 202, '11', 1, '记账凭证', 'N', 'w_pz', '', 1, 1),
    (203009, '现金日记账', 203, '11', 1, '现金日记账', 'N', 'w_xjrjz', '', 1, 1),
    (203100, '银行日记账', 203, '11', 1, '银行日记账', 'N', 'w_yhrjz', '', 1, 1),
    (203102, '科目明细账', 203, '11', 1, '科目明细账', 'N', 'w_kmmx', '', 1, 1),
    (203103, '科目汇总表', 203, '11', 1, '科目汇总表', 'N', 'w_kmhz', '', 1, 1),
    (203116, '费用汇总表', 203, '11', 1, '费用汇总表', 'N', 'w_fyhz', '', 1, 1),
    (205001, '应收款', 205, '11', 1, '应收款', 'N', 'w_ys', '', 1, 1),
    (205002, '应付款', 205, '11', 1, '应付款', 'N', 'w_yf', '', 1, 1),
    (205016, '个人借款', 205, '11', 1, '个人借款', 'N', 'w_cashlend', '', 1, 1),
    (206001, '业务类别', 206, '11', 1, '业务类别', 'N', 'w_ywlb', '', 1, 1),
    (206002, '客户资料', 206, '11', 1, '客户资料', 'N', 'w_kh', '', 1, 1),
    (206009, '会计科目', 206, '11', 1, '会计科目', 'N', 'w_km', '', 1, 1),
    (2070001, '修改口令', 207, '11', 1, '修改口令', 'Y', 'w_pwdmodify', '', 1, 1),
    (2070002, '账套控制', 207, '11', 1, '账套控制', 'N', 'w_ztkz', '', 1, 1);
-- Every model function has a query, a save and a print method; 205001 and 205002 also their own.
insert into pub_t_funcmeth (funcid, methid, methname, method, uppict, ischeck, visible, hint, micohelp, indexnum,
                            ordernum, spacenum, `system`, tabseq)
select funcid, methid, methname, method, uppict, 0, 1, concat(methname, ',', methname), methname, 2, ordernum, 0,
       '10', '11111'
from pub_t_func, (select 'D' methid, '查询' methname, 'ue_retrieve' method, 'Retrieve!' uppict, 1 ordernum
                  union all select 'S', '保存', 'ue_save', 'Save!', 2
                  union all select 'V', '预览', 'ue_printpreview', 'Preview!', 3) methods
where funcid <> 2070002;
insert into pub_t_funcmeth (funcid, methid, methname, method, uppict, ischeck, visible, hint, indexnum, ordernum,
                            spacenum, `system`, tabseq) values
    (205001, 'E', '导出', 'ue_export', 'Export5!', 0, 1, '导出,导出', 2, 31, 1, '10', '11111'),
    (205001, 'X', '明细', 'ue_mx', 'Custom005!', 0, 1, '明细,明细', 2, 25, 0, '10', '11111'),
    (205001, 'P', '预收', 'ue_ys', 'Custom006!', 0, 1, '预收,预收', 2, 26, 0, '10', '11111'),
    (205002, 'E', '导出', 'ue_export', 'Export5!', 0, 1, '导出,导出', 2, 31, 1, '10', '11111');
insert into pub_t_userfunc (usergh, funcid, comflag, comtimes)
select roleid, funcid, 0, 0 from bas_roles, pub_t_func;
insert into pub_t_userfuncmeth select usergh, funcid, methid from pub_t_userfunc join pub_t_funcmeth using (funcid);
