-- Templates: modules, functions, methods, and who may use them.
-- An account set gets its tables through CREATE TABLE LIKE, which drops foreign keys; so no template has one.

create table if not exists pub_t_groupfunc (
    moduleid int primary key,
    modulename varchar(40),
    upid int,
    isvisible int default 1,
    class int
);

create table if not exists pub_t_func (
    funcid int primary key,
    funcname varchar(40),
    upid int,
    `system` varchar(47) default '11',
    visible int default 1,
    micohelp varchar(80),
    runhow varchar(1) default 'N',
    runwhat varchar(40),
    runpara varchar(200) default '',
    islog int default 1,
    efismenu int default 1,
    key (upid)
);

create table if not exists pub_t_funcmeth (
    funcid int,
    methid varchar(1),
    methname varchar(20),
    method varchar(20),
    uppict varchar(40),
    ischeck int default 0,
    visible int default 1,
    hint varchar(40),
    micohelp varchar(80),
    indexnum int default 2,
    ordernum int,
    spacenum int default 0,
    `system` varchar(47) default '10',
    tabseq varchar(5) default '11111',
    select_flag int,
    primary key (funcid, methid)
);

-- usergh is a role id, here and in the method grants.
create table if not exists pub_t_userfunc (
    usergh varchar(10),
    funcid int,
    comflag int default 0,
    comtimes int default 0,
    operdate datetime,
    primary key (usergh, funcid)
);

create table if not exists pub_t_userfuncmeth (
    usergh varchar(10),
    funcid int,
    methid varchar(1),
    primary key (usergh, funcid, methid)
);

-- Last use of a function by a role (userid), and whether it is among the frequently used ones (comflag).
create table if not exists pub_userlast (
    userid varchar(10),
    funcid int,
    operdate date,
    opertime time,
    comflag int default 0,
    islastvisible int default 1,
    primary key (userid, funcid)
);

create table if not exists bas_roles (
    roleid varchar(10) primary key,
    rolename varchar(40),
    pz_flag int,
    ye_flag int
);

-- pwd is a salted hash; older rows may hold the password itself.
create table if not exists bas_operators (
    code_operator varchar(10) primary key,
    name_op varchar(30),
    pwd varchar(255) collate utf8mb4_bin,
    roleid varchar(10)
);
