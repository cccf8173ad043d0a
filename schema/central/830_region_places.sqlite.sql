-- A place is registered once: two workstations registering the same place leave one row. The rows a
-- race left twice go first (the earliest stays), then the keys refuse another.
DELETE FROM 우편주소 WHERE 삭제가능 = 1 AND rowid NOT IN
  (SELECT min(rowid) FROM 우편주소 WHERE 삭제가능 = 1 GROUP BY SIDO, GUGUN, DONG);
CREATE UNIQUE INDEX IF NOT EXISTS ux_우편주소_사용자지역 ON 우편주소 (SIDO, GUGUN, DONG) WHERE 삭제가능 = 1;

DELETE FROM 우편주소등록 WHERE rowid NOT IN
  (SELECT min(rowid) FROM 우편주소등록 GROUP BY SIDO, GUGUN, DONG, 회사아이디);
DROP INDEX IF EXISTS ix_우편주소등록_이름;
CREATE UNIQUE INDEX IF NOT EXISTS ux_우편주소등록_이름 ON 우편주소등록 (SIDO, GUGUN, DONG, 회사아이디);

DELETE FROM 발지착지사용자 WHERE rowid NOT IN
  (SELECT min(rowid) FROM 발지착지사용자 GROUP BY COMPID, SIDO, GUGUN, DONG);
DROP INDEX IF EXISTS ix_발지착지사용자;
CREATE UNIQUE INDEX IF NOT EXISTS ux_발지착지사용자 ON 발지착지사용자 (COMPID, SIDO, GUGUN, DONG);
