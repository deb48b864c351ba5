-- 系统参数: the voucher order and numbering, and the options of the cash and bank journal.
insert into pub_t_func (funcid, funcname, upid, visible, runhow, runwhat, micohelp) values
    (2070003, '系统参数', 207, 1, 'Y', 'aaaa', '设置凭证的排序、编号方案和出纳选项');

insert into pub_t_userfunc (usergh, funcid) values ('0000', 2070003);
