-- Templates: what each name of a product or customer has in common with names that look alike, kept by the
-- program (as 64-bit hashes of its small letters and of its capitals), and the SHA-256 of the name that it was
-- worked out from. A name written by any other road, or changed since, is unkeyed until the program keys it
-- again. Their own file, so that an installation made before them gets them too.
alter table cp_tbl
    add column if not exists name_small bigint,
    add column if not exists name_capital bigint,
    add column if not exists name_keyed binary(32),
    add column if not exists name_unkeyed tinyint as (not (name_keyed <=> unhex(sha2(cp_mc, 256)))) persistent,
    add key if not exists memory_code (memory_code),
    add key if not exists name_small (name_small),
    add key if not exists name_capital (name_capital),
    add key if not exists name_unkeyed (name_unkeyed);

alter table contacts_tbl
    add column if not exists name_small bigint,
    add column if not exists name_capital bigint,
    add column if not exists name_keyed binary(32),
    add column if not exists name_unkeyed tinyint as (not (name_keyed <=> unhex(sha2(kh_mc, 256)))) persistent,
    add key if not exists memory_code (memory_code),
    add key if not exists name_small (name_small),
    add key if not exists name_capital (name_capital),
    add key if not exists name_unkeyed (name_unkeyed);
