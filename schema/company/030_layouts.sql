-- The users' column layouts of the list screens (출력폼) and of the order intake log (화주출력폼).
-- 순서배열 holds item numbers and 길이배열 column widths in twips, each entry followed by a comma.
CREATE TABLE IF NOT EXISTS 출력폼 (
  사용자 VARCHAR(50) NOT NULL,
  구분 VARCHAR(50) NOT NULL,
  제목 VARCHAR(100) NOT NULL,
  순서배열 VARCHAR(1000),
  길이배열 VARCHAR(1000)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_출력폼_사용자_구분_제목 ON 출력폼 (사용자, 구분, 제목);

CREATE TABLE IF NOT EXISTS 화주출력폼 (
  사용자 VARCHAR(50) NOT NULL,
  구분 VARCHAR(50) NOT NULL,
  제목 VARCHAR(100) NOT NULL,
  순서배열 VARCHAR(1000),
  길이배열 VARCHAR(1000)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_화주출력폼_사용자_구분_제목 ON 화주출력폼 (사용자, 구분, 제목);
