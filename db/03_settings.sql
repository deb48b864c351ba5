-- Templates: what an account set remembers of layouts, printing, numbering and typed values.

-- One row for each object of a document kind's layout. The columns from cx_flag on describe the object
-- as a query condition.
create table if not exists columnset_tbl (
    bill_xh int,
    col_en varchar(64),
    col_x int,
    col_y int,
    col_x2 int,
    col_y2 int,
    col_w int,
    col_h int,
    col_align int,
    col_font varchar(64),
    col_fontheight int,
    col_bold int,
    col_ita int,
    print_flag int,
    col_cn varchar(100),
    col_org varchar(100),
    db_col varchar(130),
    data_type varchar(10),
    dddw_data varchar(10),
    dddw_disp varchar(1000),
    dddw_flag int,
    sys_flag int,
    database_flag int,
    default_value varchar(200),
    cx_flag int,
    value1 varchar(200),
    value2 varchar(200),
    pop_flag int,
    dddw_dataobj varchar(64),
    dddw_sour_col varchar(64),
    dddw_last_col varchar(64),
    pop_win varchar(40),
    pop_funcid varchar(20),
    cfilter varchar(200),
    tip_flag int,
    tbl_name varchar(64),
    primary key (bill_xh, col_en)
);

-- Paper and margins of a document kind.
create table if not exists bill_info (
    bill_xh int primary key,
    bill_name varchar(50),
    type_id int,
    run_window varchar(30),
    bill_dw varchar(30),
    printer_name varchar(60),
    page_size int,
    page_in int,
    page_left int,
    page_up int,
    page_w int,
    page_h int,
    bank_id int,
    isdir int,
    paper_name varchar(30),
    page_bottom int,
    page_right int
);

-- Print templates. inter_id numbers the master templates; it is compared as text, so it has three digits.
create table if not exists dwsyntax (
    id int auto_increment primary key,
    reportdw varchar(100),
    basedw varchar(64),
    maker varchar(30),
    pagerows int,
    report_type varchar(30),
    report_lb varchar(30),
    save_flag int,
    sys_flag int,
    ctype varchar(30),
    inter_id varchar(10)
);

-- The inter_id up to which the account set holds the master templates; one row.
create table if not exists max_report_tbl (
    max_id varchar(10)
);

create table if not exists sys_tbl (
    ctype varchar(30),
    cpreperty varchar(30),
    cvalue varchar(200),
    primary key (ctype, cpreperty)
);

create table if not exists xh_tbl (
    func_id int primary key,
    pop_edit_flag int default 0
);

-- The numbering rule of the table pj_lb: rule code, prefix and serial length. For a category table,
-- bmgz_cn has the code length of each level, as in '2-2-2'.
create table if not exists bmgz_tbl (
    pj_lb varchar(64) primary key,
    bmgz_en varchar(10),
    bmgz_cn varchar(50),
    qzui varchar(20),
    xh_len int
);

-- The last serial drawn for a table and prefix.
create table if not exists max_tbl (
    tbl_name varchar(64),
    prefix varchar(50),
    max_no bigint not null default 0,
    primary key (tbl_name, prefix)
);

-- Auxiliary values: fz_column names the list.
create table if not exists fz_tbl (
    fz_column varchar(64),
    fz_value varchar(200),
    memory_code varchar(200),
    primary key (fz_column, fz_value)
);

-- The voucher numbering scheme; at most one row.
create table if not exists pzh_tbl (
    id int auto_increment primary key,
    bh_order int not null,
    bz varchar(50)
);

-- SMS texts.
create table if not exists msg_tbl (
    id int auto_increment primary key,
    mem varchar(300)
);

-- The SMS gateway account; pwd is enciphered.
create table if not exists msg_user_tbl (
    id int auto_increment primary key,
    acc_name varchar(20),
    pwd varchar(1024)
);
