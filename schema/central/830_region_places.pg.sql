-- A place is registered once: two workstations registering the same place leave one row. The rows a
-- race left twice go first (the earliest stays), then the keys refuse another.
DELETE FROM 우편주소 a USING 우편주소 b
 WHERE a.삭제가능 = 1 AND b.삭제가능 = 1 AND a.SIDO = b.SIDO AND a.GUGUN = b.GUGUN AND a.DONG = b.DONG
   AND a.ctid > b.ctid;
CREATE UNIQUE INDEX IF NOT EXISTS ux_우편주소_사용자지역 ON 우편주소 (SIDO, GUGUN, DONG) WHERE 삭제가능 = 1;

DELETE FROM 우편주소등록 a USING 우편주소등록 b
 WHERE a.SIDO = b.SIDO AND a.GUGUN = b.GUGUN AND a.DONG = b.DONG AND a.회사아이디 = b.회사아이디
   AND a.ctid > b.ctid;
DROP INDEX IF EXISTS ix_우편주소등록_이름;
CREATE UNIQUE INDEX IF NOT EXISTS ux_우편주소등록_이름 ON 우편주소등록 (SIDO, GUGUN, DONG, 회사아이디);

DELETE FROM 발지착지사용자 a USING 발지착지사용자 b
 WHERE a.COMPID = b.COMPID AND a.SIDO = b.SIDO AND a.GUGUN = b.GUGUN AND a.DONG = b.DONG
   AND a.ctid > b.ctid;
DROP INDEX IF EXISTS ix_발지착지사용자;
CREATE UNIQUE INDEX IF NOT EXISTS ux_발지착지사용자 ON 발지착지사용자 (COMPID, SIDO, GUGUN, DONG);
