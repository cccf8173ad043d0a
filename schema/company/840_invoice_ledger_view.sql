-- The invoice ledger reads the paper tax invoices under the older table name its list and summary
-- tables were written for; the columns keep their names.
CREATE VIEW IF NOT EXISTS formain AS
  SELECT ID, eday, gubun, spart, stotal, svat,
         leftNumber, leftCompname, leftUsername, leftAddr, leftUptae, leftJongmok,
         rightNumber, rightCompname, rightUsername, rightAddr, rightUptae, rightJongmok, 거래처명
  FROM 세금계산서;
