-- Template: a row for each save whose commit may get no answer, written in the save's own transaction, so
-- that the program can tell afterwards whether that commit went through. Rows are removed once settled, and
-- otherwise when they are old.
create table if not exists commit_token (
    token char(32) character set ascii primary key,
    made datetime not null,
    key (made)
);
