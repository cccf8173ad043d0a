-- One row of 배차후속 for each row that dispatch saves share (a vehicle, a rate key, a member vehicle),
-- kept once written. Every save of that row takes it in its record's transaction and counts itself in
-- 순번, so the saves of one row commit in the order of their 순번 and a follow-up writes only while its
-- 순번 is the row's last: a later save makes an earlier follow-up needless. 반영 is the 순번 whose
-- follow-up is done (pending while it is below 순번); 반영값 what the last written follow-up put in the
-- row, in the form of 이전, which a later follow-up may write over as well as what its own save saw.
ALTER TABLE 배차후속 ADD COLUMN 순번 INTEGER NOT NULL DEFAULT 1;
ALTER TABLE 배차후속 ADD COLUMN 반영 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE 배차후속 ADD COLUMN 반영값 TEXT;

-- Rows an earlier version left, one a save and several for one row while it waited: the latest save of
-- each row stands for the others, which it would have made needless.
DELETE FROM 배차후속 WHERE EXISTS (SELECT 1 FROM 배차후속 b WHERE b.종류 = 배차후속.종류 AND b.열쇠 = 배차후속.열쇠
                                        AND b.일련번호 > 배차후속.일련번호);

DROP INDEX IF EXISTS ix_배차후속_열쇠;
CREATE UNIQUE INDEX IF NOT EXISTS ux_배차후속_열쇠 ON 배차후속 (종류, 열쇠);
CREATE INDEX IF NOT EXISTS ix_배차후속_대기 ON 배차후속 (일련번호) WHERE 반영 < 순번;
