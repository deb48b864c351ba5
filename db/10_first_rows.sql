-- What an installation needs before anyone can sign in. The installer sets @initial_password_hash.

insert into ver_tbl values ('1.00');

insert into bas_roles (roleid, rolename) values ('0000', '系统管理员'), ('4', '操作员');

insert into bas_operators (code_operator, name_op, pwd, roleid)
values ('9999', '系统操作员', @initial_password_hash, '0000');

insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, endflag, levelid, memory_code)
values ('000', '默认分类', '', 'Y', 1, 'MRFL');

insert into kh_lb_tbl select * from cp_lb_tbl;

insert into max_report_tbl values ('000');
