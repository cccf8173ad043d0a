-- Regions of the order entry screens: province (two-character short name), city and place. A place is
-- known by its three names together; the look-ups compare them as text, so they are never NULL (an
-- empty city is ''). 삭제가능 = 1 marks a place a user added; only those may be deleted. 정렬순서 is
-- the search rank the base rows come with (higher first); places users add rank 0.
CREATE TABLE IF NOT EXISTS 우편주소 (
  SIDO VARCHAR(20) NOT NULL DEFAULT '',
  GUGUN VARCHAR(100) NOT NULL DEFAULT '',
  DONG VARCHAR(100) NOT NULL DEFAULT '',
  삭제가능 INTEGER NOT NULL DEFAULT 0,
  정렬순서 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_우편주소_이름 ON 우편주소 (SIDO, GUGUN, DONG);

-- The region search: 간략검색어 is matched anywhere (the place name), 검색어 at its start (province,
-- city and place run together, so "서울금천" finds the places of 서울 금천구).
CREATE VIEW IF NOT EXISTS vw_우편주소 AS
  SELECT SIDO, GUGUN, DONG,
         DONG AS 간략검색어,
         SIDO || GUGUN || DONG AS 검색어,
         정렬순서
  FROM 우편주소;
