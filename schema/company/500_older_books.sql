-- The older books: rates per client and route, the older client table with its monthly amounts and
-- trips, and the older receipts and payments with each row's client balance.
CREATE TABLE IF NOT EXISTS codeprice (
  ID IDENTITY_PK,
  spart INTEGER NOT NULL DEFAULT 0,
  outcomp VARCHAR(100) NOT NULL DEFAULT '',
  startpos VARCHAR(100) NOT NULL DEFAULT '',
  endpos VARCHAR(100) NOT NULL DEFAULT '',
  item VARCHAR(100) NOT NULL DEFAULT '',
  outprice DOUBLE PRECISION NOT NULL DEFAULT 0,
  inprice DOUBLE PRECISION NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_codeprice_outcomp ON codeprice (outcomp);

CREATE TABLE IF NOT EXISTS codecomp (
  ID IDENTITY_PK,
  compname VARCHAR(100) NOT NULL DEFAULT '',
  tel VARCHAR(50),
  fax VARCHAR(50),
  carno VARCHAR(50),
  drivername VARCHAR(50),
  sGubun INTEGER,
  defmoney1 BIGINT NOT NULL DEFAULT 0,
  defmoney2 BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_codecomp_compname ON codecomp (compname);

CREATE TABLE IF NOT EXISTS compMoney (
  compname VARCHAR(100) NOT NULL DEFAULT '',
  yy VARCHAR(4) NOT NULL DEFAULT '',
  a1 BIGINT, a2 BIGINT, a3 BIGINT, a4 BIGINT, a5 BIGINT, a6 BIGINT,
  a7 BIGINT, a8 BIGINT, a9 BIGINT, a10 BIGINT, a11 BIGINT, a12 BIGINT
);
CREATE INDEX IF NOT EXISTS ix_compMoney_compname ON compMoney (compname, yy);

CREATE TABLE IF NOT EXISTS maincar (
  ID IDENTITY_PK,
  eday VARCHAR(10) NOT NULL DEFAULT '',
  outcomp VARCHAR(100) NOT NULL DEFAULT '',
  incomp VARCHAR(100) NOT NULL DEFAULT '',
  startpos VARCHAR(100) NOT NULL DEFAULT '',
  endpos VARCHAR(100) NOT NULL DEFAULT '',
  gr VARCHAR(100),
  money12 BIGINT NOT NULL DEFAULT 0,
  money13 BIGINT NOT NULL DEFAULT 0,
  money22 BIGINT NOT NULL DEFAULT 0,
  money23 BIGINT NOT NULL DEFAULT 0,
  money14 BIGINT NOT NULL DEFAULT 0,
  money24 BIGINT NOT NULL DEFAULT 0,
  memo1 VARCHAR(300)
);
CREATE INDEX IF NOT EXISTS ix_maincar_eday ON maincar (eday);

CREATE TABLE IF NOT EXISTS subul (
  ID IDENTITY_PK,
  eday VARCHAR(10) NOT NULL DEFAULT '',
  spart INTEGER NOT NULL DEFAULT 0,
  compname VARCHAR(100) NOT NULL DEFAULT '',
  sgubun INTEGER NOT NULL DEFAULT 1,
  vmoney BIGINT NOT NULL DEFAULT 0,
  vetc VARCHAR(300)
);
CREATE INDEX IF NOT EXISTS ix_subul_eday ON subul (eday);
CREATE INDEX IF NOT EXISTS ix_subul_compname ON subul (compname, eday);

-- Each receipt or payment with its client's balance: the opening amount, the trips' sales less their
-- purchases, and the payments less the receipts.
CREATE VIEW IF NOT EXISTS compMisu AS
  SELECT s.ID AS ID, s.eday AS eday, s.spart AS spart, s.compname AS compname, s.sgubun AS sgubun,
         s.vmoney AS vmoney, s.vetc AS vetc,
         coalesce((SELECT sum(c.defmoney1 - c.defmoney2) FROM codecomp c WHERE c.compname = s.compname), 0)
         + coalesce((SELECT sum(m.money12 - m.money13) FROM maincar m WHERE m.outcomp = s.compname), 0)
         + coalesce((SELECT sum(m.money23 - m.money22) FROM maincar m WHERE m.incomp = s.compname), 0)
         + coalesce((SELECT sum(CASE WHEN u.spart = 1 THEN u.vmoney ELSE -u.vmoney END) FROM subul u
                     WHERE u.compname = s.compname), 0) AS misu
  FROM subul s;
