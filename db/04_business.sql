-- Templates: master data and documents.

-- Product categories. A child's code begins with its parent's; p_bm is empty on the first level.
create table if not exists cp_lb_tbl (
    id int auto_increment primary key,
    lb_bm varchar(30) not null unique,
    lb_mc varchar(60),
    p_bm varchar(30),
    endflag varchar(1) default 'Y',
    levelid int,
    memory_code varchar(60),
    key (p_bm)
);

-- Customer categories.
create table if not exists kh_lb_tbl like cp_lb_tbl;

-- Products.
create table if not exists cp_tbl (
    id int auto_increment primary key,
    cp_bm varchar(50) not null unique,
    cp_mc varchar(100),
    cp_gg varchar(100) default '',
    cp_unit varchar(20) default '',
    price decimal(15, 4),
    lb_bm varchar(30) default '000',
    memory_code varchar(100),
    bz varchar(200),
    key (lb_bm),
    key (cp_mc, cp_gg)
);

-- Customers.
create table if not exists contacts_tbl (
    id int auto_increment primary key,
    kh_bm varchar(50) not null unique,
    kh_mc varchar(100),
    contact varchar(30),
    tel1 varchar(50),
    address varchar(200),
    lb_bm varchar(30) default '000',
    memory_code varchar(100),
    bz varchar(300),
    key (lb_bm),
    key (kh_mc)
);

create table if not exists person_tbl (
    id int auto_increment primary key,
    person_bm varchar(30) unique,
    person_mc varchar(30),
    memory_code varchar(30),
    bz varchar(200)
);

create table if not exists dept_tbl (
    id int auto_increment primary key,
    dept_bm varchar(30) unique,
    dept_mc varchar(60),
    memory_code varchar(60),
    bz varchar(200)
);

-- Delivery notes. The customer is known by name; kh_bm is null for one who is not in contacts_tbl.
-- maker is the name of the operator whose code is op_create.
create table if not exists vrn_main_tbl (
    main_id int auto_increment primary key,
    bill_no varchar(50) not null unique,
    bill_date date not null,
    kh_bm varchar(50),
    kh_mc varchar(100) not null,
    bz varchar(200),
    maker varchar(30),
    op_create varchar(10),
    key (bill_date),
    key (kh_bm, bill_date),
    key (kh_mc, bill_date)
);

-- Their lines, in the order of id. The document window deletes them together with their head.
create table if not exists sh_detail_tbl (
    id int auto_increment primary key,
    main_id int not null,
    bill_no varchar(50),
    cp_bm varchar(50),
    cp_mc varchar(100) not null,
    cp_gg varchar(100),
    cp_unit varchar(20),
    quantity decimal(15, 4),
    price decimal(15, 4),
    je decimal(15, 2),
    bz varchar(200),
    key (main_id),
    key (cp_bm)
);

-- Receipts.
create table if not exists bill_tbl (
    id int auto_increment primary key,
    bill_no varchar(50) not null unique,
    bill_date date not null,
    kh_bm varchar(50),
    kh_mc varchar(100) not null,
    je decimal(15, 2) not null,
    bz varchar(200),
    maker varchar(30),
    key (bill_date),
    key (kh_bm, bill_date),
    key (kh_mc, bill_date)
);
