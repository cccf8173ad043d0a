-- The older menu catalogue: the first-user popup grants every right on each of its items.
CREATE TABLE IF NOT EXISTS 메뉴구성 (
  메뉴아이디 VARCHAR(100) NOT NULL,
  주메뉴번호 INTEGER NOT NULL DEFAULT 0,
  부메뉴번호 INTEGER NOT NULL DEFAULT 0
);
