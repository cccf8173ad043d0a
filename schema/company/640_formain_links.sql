-- The older ledgers' link of their rows to the electronic tax-invoice service (the invoice's management
-- key and when it was linked). Only the delete of an invoice at the service writes them, to unlink it.
CREATE TABLE IF NOT EXISTS Formain_TBL (
  Num BIGINT PRIMARY KEY,
  baroCode VARCHAR(30),
  baroEday VARCHAR(19)
);
CREATE TABLE IF NOT EXISTS Formain_group_TBL (
  Num BIGINT PRIMARY KEY,
  baroCode VARCHAR(30),
  baroEday VARCHAR(19)
);
CREATE INDEX IF NOT EXISTS ix_Formain_TBL_baroCode ON Formain_TBL (baroCode);
CREATE INDEX IF NOT EXISTS ix_Formain_group_TBL_baroCode ON Formain_group_TBL (baroCode);
