-- Tables that only the central schema has.

-- Online accounts. pwd is the password enciphered with the account key, compared byte for byte.
create table if not exists user_tbl (
    user_no varchar(50) primary key,
    pwd varchar(1024) collate utf8mb4_bin
);

-- The account sets of each online account. Rows are inserted without naming the columns.
create table if not exists user_database_tbl (
    user_no varchar(50) not null,
    database_name varchar(64) primary key,
    zt_mc varchar(100),
    bz varchar(200),
    key (user_no)
);

-- The published version of the program; one row.
create table if not exists ver_tbl (
    ver_no varchar(20)
);

-- CREATE TRIGGER and CREATE PROCEDURE statements, run in the order of id in every new account set.
create table if not exists trigger_tbl (
    id int auto_increment primary key,
    tbl_name varchar(64),
    syn text not null
);
