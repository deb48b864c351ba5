-- 短信发送, and the address book that it opens (which is in no menu).
insert into pub_t_func (funcid, funcname, upid, visible, runhow, runwhat, micohelp) values
    (206019, '短信发送', 206, 1, 'Y', 'w_post_phonemsg', '给客户发送手机短信'),
    (206020, '通讯录', 206, 0, 'Y', 'w_kh_phone', '选择接收短信的客户');

insert into pub_t_userfunc (usergh, funcid)
select roleid, funcid from bas_roles, pub_t_func
where roleid in ('0000', '4') and funcid in (206019, 206020);
