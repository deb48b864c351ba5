-- Templates that every account set has but no window of this program uses.

create table if not exists account_tbl (
    acc_id int auto_increment primary key, company varchar(50), memory_code varchar(50)
);

create table if not exists acc_ctrol (
    user_id varchar(10), acc_id int, isvisible int, primary key (user_id, acc_id)
);

create table if not exists dfkm_tbl (
    id int auto_increment primary key, dfkm varchar(60), grade_class int, p_id varchar(15),
    km_code varchar(10), end_flag int
);

create table if not exists wl_type_tbl (
    id int auto_increment primary key, wl_no varchar(2) not null, inout_flag int not null,
    wl_name varchar(30) not null, sys_flag int, c_sort varchar(2), kh_type int
);

create table if not exists ysyk_fp (
    id int auto_increment primary key, rq date, contacts_name varchar(50), zy varchar(50),
    sale_no varchar(20), pur_no varchar(20), vou_no varchar(20), item_name varchar(30), unit varchar(10),
    quantity decimal(15, 4), price decimal(15, 4), money decimal(15, 2), open_money decimal(15, 2),
    hx_flag int, bill_type int, remark varchar(100), person varchar(20), weikyik_flag int, rjz_flag int,
    acc_id int, ysyf_flag int
);

create table if not exists ysyf_hx (
    id int auto_increment primary key, bill_id int not null, ysyf_id int not null, je decimal(15, 2),
    hx_date date, ysyf_flag int, op_create varchar(30), dt_create date
);

create table if not exists pageface (
    id int auto_increment primary key, dw_mc varchar(100), zb_mc varchar(60), s_nub varchar(10),
    s_no varchar(30), pages varchar(5), usedate_year varchar(4), usedate_month varchar(2),
    usedate_day varchar(2), person_dw varchar(10), person_cw varchar(10), person_fh varchar(10),
    person_jz varchar(10), bz1 varchar(100), bz2 varchar(100), bz3 varchar(100)
);

create table if not exists column_info (
    col_en varchar(30), col_cn varchar(30), bill_xh int, show_order int, x_flag int, y_flag int,
    size_flag int, x_group int, y_group int, size_group int, primary key (bill_xh, col_en)
);

create table if not exists import_filter_column_main (
    id int auto_increment primary key, xh varchar(10), tbl_name varchar(30), col_name varchar(60)
);

create table if not exists import_filter_column (
    id int auto_increment primary key, xh varchar(10), filter_name varchar(60), tbl_name varchar(30),
    col_name varchar(60)
);

create table if not exists import_xh_column (
    id int auto_increment primary key, xh varchar(10), disp_name varchar(60), tbl_name varchar(30),
    file_filter varchar(100)
);

create table if not exists import_column_tbl (
    tbl_name varchar(30) primary key, col_a varchar(3), col_b varchar(3), col_c varchar(3),
    col_d varchar(3), col_e varchar(3), col_f varchar(3), col_g varchar(3), col_h varchar(3),
    col_i varchar(3), col_j varchar(3), col_k varchar(3), col_l varchar(3), col_m varchar(3),
    col_n varchar(3), col_o varchar(3), col_p varchar(3), col_q varchar(3), col_r varchar(3),
    col_s varchar(3), col_t varchar(3), col_u varchar(3), col_v varchar(3), col_w varchar(3),
    col_x varchar(3), col_y varchar(3), col_z varchar(3), col_z01 varchar(3), col_z02 varchar(3),
    col_z03 varchar(3), col_z04 varchar(3), col_z05 varchar(3), col_z06 varchar(3), col_z07 varchar(3),
    col_z08 varchar(3), col_z09 varchar(3), col_z10 varchar(3), col_z11 varchar(3), col_z12 varchar(3),
    col_z13 varchar(3), col_z14 varchar(3), col_z15 varchar(3), col_z16 varchar(3), col_z17 varchar(3),
    col_z18 varchar(3), col_z19 varchar(3), import_date date, file_fiter varchar(100)
);

create table if not exists import_temp_tbl (
    a varchar(300), b varchar(300), c varchar(300), d varchar(300), e varchar(300), f varchar(300),
    g varchar(300), h varchar(300), i varchar(300), j varchar(300), k varchar(300), l varchar(300),
    m varchar(300), n varchar(300), o varchar(300), p varchar(300), q varchar(300), r varchar(300),
    s varchar(300), t varchar(300), u varchar(300), v varchar(300), w varchar(300), x varchar(300),
    y varchar(300), z varchar(300), z01 varchar(300), z02 varchar(300), z03 varchar(300), z04 varchar(300),
    z05 varchar(300), z06 varchar(300), z07 varchar(300), z08 varchar(300), z09 varchar(300),
    z10 varchar(300), z11 varchar(300), z12 varchar(300), z13 varchar(300), z14 varchar(300),
    z15 varchar(300), z16 varchar(300), z17 varchar(300), z18 varchar(300), z19 varchar(300),
    z20 varchar(300), z21 varchar(300), z22 varchar(300), z23 varchar(300), z24 varchar(300),
    z25 varchar(300), z26 varchar(300), id int auto_increment primary key
);

create table if not exists acc_ye_tbl (id int auto_increment primary key);
create table if not exists bas_oprights (id int auto_increment primary key);
create table if not exists bill_month_tbl (id int auto_increment primary key);
create table if not exists cp_property_tbl (id int auto_increment primary key);
create table if not exists cs_ye_tbl (id int auto_increment primary key);
create table if not exists currentstock_tbl (id int auto_increment primary key);
create table if not exists hk_tbl (id int auto_increment primary key);
create table if not exists items_tbl (id int auto_increment primary key);
create table if not exists kh_cp_price_tbl (id int auto_increment primary key);
create table if not exists last_acc_tbl (id int auto_increment primary key);
create table if not exists openbank_info (id int auto_increment primary key);
create table if not exists pbcatcol (id int auto_increment primary key);
create table if not exists pbcatedt (id int auto_increment primary key);
create table if not exists pbcatfmt (id int auto_increment primary key);
create table if not exists pbcattbl (id int auto_increment primary key);
create table if not exists pbcatvld (id int auto_increment primary key);
create table if not exists period_tbl (id int auto_increment primary key);
create table if not exists po_detail (id int auto_increment primary key);
create table if not exists po_main (id int auto_increment primary key);
create table if not exists price_nums_tbl (id int auto_increment primary key);
create table if not exists prodk_tbl (id int auto_increment primary key);
create table if not exists pzz_tbl (id int auto_increment primary key);
create table if not exists run_tbl (id int auto_increment primary key);
create table if not exists so_detail (id int auto_increment primary key);
create table if not exists so_main (id int auto_increment primary key);
create table if not exists stock_m_tbl (id int auto_increment primary key);
create table if not exists stock_tbl (id int auto_increment primary key);
create table if not exists valid_date_tbl (id int auto_increment primary key);
create table if not exists xsw_tbl (id int auto_increment primary key);
create table if not exists yf_ye_tbl (id int auto_increment primary key);
create table if not exists ys_ye_tbl (id int auto_increment primary key);
