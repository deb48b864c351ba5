-- 帮助, the last button of the lists and statements. A role that has the function has this button too.

insert into pub_t_funcmeth (funcid, ordernum, spacenum, methid, methname, method, uppict, hint)
select funcid, 99, 1, 'H', '帮助', 'ue_help', 'Help!', '帮助,打开使用帮助' from pub_t_func
where funcid in (202114, 202115, 202118, 202130, 202153, 206002, 206003, 206005, 206006, 206008);

insert into pub_t_userfuncmeth (usergh, funcid, methid)
select usergh, funcid, methid from pub_t_userfunc join pub_t_funcmeth using (funcid) where method = 'ue_help';
