-- Postal codes, loaded from outside; the address finders only read them, in SEQ order. SEQ is given by
-- the loaded data or, when a loader leaves it out, numbered on insert.
CREATE TABLE IF NOT EXISTS 우편번호 (
  SEQ IDENTITY_PK,
  ZIPCODE VARCHAR(10),
  SIDO VARCHAR(50),
  GUGUN VARCHAR(100),
  DONG VARCHAR(100),
  RI VARCHAR(100),
  BLDG VARCHAR(200),
  BUNJI VARCHAR(100)
);
