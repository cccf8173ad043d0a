-- The consignment receipts issued: one row per receipt, its texts as printed. Dates is the day the row
-- was first stored ('yyyy-mm-dd'); ustr19 is "선불", "후불" or empty. The
-- texts are as long as the user typed them into the receipt's cells.
CREATE TABLE IF NOT EXISTS Sutag (
  ID IDENTITY_PK,
  Dates VARCHAR(10) NOT NULL DEFAULT '',
  ustr1 TEXT NOT NULL DEFAULT '',
  ustr2 TEXT NOT NULL DEFAULT '',
  ustr3 TEXT NOT NULL DEFAULT '',
  ustr4 TEXT NOT NULL DEFAULT '',
  ustr5 TEXT NOT NULL DEFAULT '',
  ustr6 TEXT NOT NULL DEFAULT '',
  ustr7 TEXT NOT NULL DEFAULT '',
  ustr8 TEXT NOT NULL DEFAULT '',
  ustr9 TEXT NOT NULL DEFAULT '',
  ustr10 TEXT NOT NULL DEFAULT '',
  ustr11 TEXT NOT NULL DEFAULT '',
  ustr12 TEXT NOT NULL DEFAULT '',
  ustr13 TEXT NOT NULL DEFAULT '',
  ustr14 TEXT NOT NULL DEFAULT '',
  ustr15 TEXT NOT NULL DEFAULT '',
  ustr16 TEXT NOT NULL DEFAULT '',
  ustr17 TEXT NOT NULL DEFAULT '',
  ustr18 TEXT NOT NULL DEFAULT '',
  ustr19 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS ix_Sutag_Dates ON Sutag (Dates, ID);
