-- Service authentication keys read when the catalogs are opened.
CREATE TABLE IF NOT EXISTS 올레인증키 (
  인증키 VARCHAR(100) NOT NULL DEFAULT '',
  플래그 VARCHAR(50) NOT NULL DEFAULT '',
  사용여부 INTEGER NOT NULL DEFAULT 0
);
