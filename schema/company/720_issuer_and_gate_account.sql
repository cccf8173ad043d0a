-- The company's issuer rows (the default one has defuser 1), with the message-gate account the fax
-- window sends under. The rows are kept outside the program; it only reads them.
CREATE TABLE IF NOT EXISTS codeuser (
  ID IDENTITY_PK,
  compname VARCHAR(100) NOT NULL DEFAULT '',
  jnumber VARCHAR(50),
  jname VARCHAR(50),
  jaddr1 VARCHAR(200),
  jaddr2 VARCHAR(200),
  juptae VARCHAR(100),
  jjongmok VARCHAR(100),
  defuser INTEGER NOT NULL DEFAULT 0,
  xroshotid VARCHAR(50),
  xroshotpw VARCHAR(50)
);
